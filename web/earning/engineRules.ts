// The decisions of the tap engine, free of React so each rule can be checked
// as a table: which mode the user is in, when a session may start, and what a
// session start or a tap batch sends.
import type { TapBatch } from '../client';
import type { EarningMode } from './dashboardData';

export const EARNING_MODE_STORAGE_KEY = 'ravelbloom-web-earning-mode';
export const BATCH_DEBOUNCE_MS = 800;
export const UNLOCK_BEFORE_START_MESSAGE = 'Unlock Ravelbloom before starting a tap session.';
export const AIRDROP_INACTIVE_MESSAGE = 'Airdrop is not active currently.';

export interface ModeResolutionInput {
  hasUser: boolean;
  resolved: boolean;
  preferencesFailed: boolean;
  preferencesLoaded: boolean;
  dashboardLoading: boolean;
  preferredTapMode: unknown;
  hasActivePackage: boolean;
  freeModeEnabled: unknown;
  earningMode: EarningMode;
}

export type ModeResolution =
  | { kind: 'unresolve' }
  | { kind: 'wait' }
  /** The preferences could not be read: settle on the current mode. */
  | { kind: 'keep' }
  | { kind: 'resolve'; mode: EarningMode; changed: boolean };

export function resolveEarningMode(input: ModeResolutionInput): ModeResolution {
  if (!input.hasUser) return input.resolved ? { kind: 'unresolve' } : { kind: 'wait' };
  if (input.resolved) return { kind: 'wait' };
  if (input.preferencesFailed) return { kind: 'keep' };
  if (!input.preferencesLoaded || input.dashboardLoading) return { kind: 'wait' };
  const prefersPremium = input.preferredTapMode === 'premium';
  const mode: EarningMode = input.hasActivePackage && (input.freeModeEnabled === false || prefersPremium) ? 'premium' : 'free';
  return { kind: 'resolve', mode, changed: mode !== input.earningMode };
}

export interface StartGuardInput {
  locked: boolean;
  hasUser: boolean;
  frozen: boolean;
  modeResolved: boolean;
  hasSession: boolean;
  starting: boolean;
  startFailed: boolean;
  dashboardLoading: boolean;
  /** A package just completed and the dashboard has not been read since: its counts are stale. */
  awaitingFreshDashboard: boolean;
  earningMode: EarningMode;
  freeModeEnabled: unknown;
  hasActivePackage: boolean;
  remainingTotalHits: unknown;
}

/** The first reason that keeps the automatic start from running, or null when it should run. */
export function sessionStartBlocker(input: StartGuardInput): string | null {
  if (input.locked) return 'locked';
  if (!input.hasUser) return 'no user';
  if (input.frozen) return 'frozen';
  if (!input.modeResolved) return 'mode not resolved';
  if (input.hasSession) return 'session open';
  if (input.starting) return 'start in flight';
  if (input.startFailed) return 'start failed';
  if (input.dashboardLoading) return 'dashboard loading';
  if (input.awaitingFreshDashboard) return 'dashboard refreshing';
  if (input.earningMode === 'free' && input.freeModeEnabled === false) return 'airdrop inactive';
  if (input.earningMode === 'premium' && input.hasActivePackage && input.remainingTotalHits === '0') return 'package completed';
  return null;
}

/** "<prefix><milliseconds>-<base-36 digits of a random fraction>". */
export function clientId(prefix: string, nowMs: number, random: number): string {
  const digits = random.toString(36).split('.')[1] ?? '';
  return `${prefix}${nowMs}-${digits}`;
}

export interface SessionStartInput {
  locked: boolean;
  earningMode: EarningMode;
  activePackageId: unknown;
  freeModeEnabled: unknown;
  nowMs: number;
  random: number;
}

export interface SessionStartBody {
  mode: EarningMode;
  userPackageId?: string;
  clientSessionId: string;
  appPlatform: 'web';
}

/** The body of a session start; throws the guard's message when no start may be made. */
export function sessionStartBody(input: SessionStartInput): SessionStartBody {
  if (input.locked) throw new Error(UNLOCK_BEFORE_START_MESSAGE);
  const hasPackage = input.activePackageId !== undefined && input.activePackageId !== null;
  // Premium without a package falls back to a free session.
  const mode: EarningMode = input.earningMode === 'premium' && hasPackage ? 'premium' : 'free';
  if (mode === 'free' && input.freeModeEnabled === false) throw new Error(AIRDROP_INACTIVE_MESSAGE);
  const body: SessionStartBody = { mode, clientSessionId: clientId('web-', input.nowMs, input.random), appPlatform: 'web' };
  if (mode === 'premium') body.userPackageId = String(input.activePackageId);
  return body;
}

export interface BatchGuardInput {
  locked: boolean;
  frozen: boolean;
  sessionId: string | null;
  localTaps: number;
  inFlight: boolean;
}

export function shouldArmBatch(input: BatchGuardInput): boolean {
  return !input.locked && !input.frozen && input.sessionId !== null && input.localTaps > 0 && !input.inFlight;
}

/** A batch of `count` taps ending now; its claimed duration is 120 ms a tap, at least 250 ms. */
export function tapBatchBody(count: number, fingerCount: number, nowMs: number, random: number): TapBatch {
  const duration = Math.max(120 * count, 250);
  return {
    clientBatchId: clientId('web-batch-', nowMs, random),
    rawTapCount: count,
    declaredFingerCount: fingerCount,
    clientStartedAt: new Date(nowMs - duration).toISOString(),
    clientEndedAt: new Date(nowMs).toISOString(),
    clientDurationMs: duration,
  };
}

/** Taps left after a confirmed batch: presses made meanwhile stay counted. */
export function tapsAfterBatch(localTaps: number, sent: number): number {
  return Math.max(localTaps - sent, 0);
}

export function otherMode(mode: EarningMode): EarningMode {
  return mode === 'premium' ? 'free' : 'premium';
}

export function writeStoredEarningMode(mode: EarningMode): void {
  try {
    window.localStorage.setItem(EARNING_MODE_STORAGE_KEY, mode);
  } catch {
    // Storage may be unavailable; the mode still applies to this document.
  }
}
