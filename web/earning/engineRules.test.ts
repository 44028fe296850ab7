import { describe, expect, it } from 'vitest';
import {
  AIRDROP_INACTIVE_MESSAGE,
  UNLOCK_BEFORE_START_MESSAGE,
  clientId,
  resolveEarningMode,
  sessionStartBlocker,
  sessionStartBody,
  shouldArmBatch,
  tapBatchBody,
  tapsAfterBatch,
  type ModeResolutionInput,
  type StartGuardInput,
} from './engineRules';

const resolution = (over: Partial<ModeResolutionInput>): ModeResolutionInput => ({
  hasUser: true,
  resolved: false,
  preferencesFailed: false,
  preferencesLoaded: true,
  dashboardLoading: false,
  preferredTapMode: 'free',
  hasActivePackage: false,
  freeModeEnabled: true,
  earningMode: 'free',
  ...over,
});

describe('mode resolution', () => {
  it.each<[string, Partial<ModeResolutionInput>, unknown]>([
    ['no user unsets a resolved mode', { hasUser: false, resolved: true }, { kind: 'unresolve' }],
    ['no user, nothing resolved', { hasUser: false }, { kind: 'wait' }],
    ['already resolved', { resolved: true, preferredTapMode: 'premium', hasActivePackage: true }, { kind: 'wait' }],
    ['preferences failed keep the mode', { preferencesFailed: true, preferencesLoaded: false, earningMode: 'premium' }, { kind: 'keep' }],
    ['preferences not loaded', { preferencesLoaded: false }, { kind: 'wait' }],
    ['dashboard loading', { dashboardLoading: true }, { kind: 'wait' }],
    ['prefers premium with a package', { preferredTapMode: 'premium', hasActivePackage: true }, { kind: 'resolve', mode: 'premium', changed: true }],
    ['prefers premium without a package', { preferredTapMode: 'premium' }, { kind: 'resolve', mode: 'free', changed: false }],
    ['prefers free, airdrop off, package', { freeModeEnabled: false, hasActivePackage: true }, { kind: 'resolve', mode: 'premium', changed: true }],
    ['prefers free, airdrop on, package', { hasActivePackage: true, earningMode: 'premium' }, { kind: 'resolve', mode: 'free', changed: true }],
    ['unknown preference means free', { preferredTapMode: 'PREMIUM', hasActivePackage: true }, { kind: 'resolve', mode: 'free', changed: false }],
    ['airdrop flag missing is not off', { freeModeEnabled: undefined, hasActivePackage: true }, { kind: 'resolve', mode: 'free', changed: false }],
  ])('%s', (_name, over, expected) => {
    expect(resolveEarningMode(resolution(over))).toEqual(expected);
  });
});

const guards = (over: Partial<StartGuardInput>): StartGuardInput => ({
  locked: false,
  hasUser: true,
  frozen: false,
  modeResolved: true,
  hasSession: false,
  starting: false,
  startFailed: false,
  dashboardLoading: false,
  awaitingFreshDashboard: false,
  earningMode: 'free',
  freeModeEnabled: true,
  hasActivePackage: false,
  remainingTotalHits: '0',
  ...over,
});

describe('automatic session start guards', () => {
  it.each<[string, Partial<StartGuardInput>, string | null]>([
    ['free mode, all clear', {}, null],
    ['premium with hits left', { earningMode: 'premium', hasActivePackage: true, remainingTotalHits: '12' }, null],
    ['premium without a package starts (a free session)', { earningMode: 'premium', remainingTotalHits: '0' }, null],
    ['locked', { locked: true }, 'locked'],
    ['no user', { hasUser: false }, 'no user'],
    ['frozen', { frozen: true }, 'frozen'],
    ['mode not resolved', { modeResolved: false }, 'mode not resolved'],
    ['session exists', { hasSession: true }, 'session open'],
    ['start in flight', { starting: true }, 'start in flight'],
    ['last start failed', { startFailed: true }, 'start failed'],
    ['dashboard loading', { dashboardLoading: true }, 'dashboard loading'],
    ['completed package, dashboard not yet re-read', { awaitingFreshDashboard: true }, 'dashboard refreshing'],
    ['free mode with the airdrop off', { freeModeEnabled: false }, 'airdrop inactive'],
    ['package taps used up', { earningMode: 'premium', hasActivePackage: true, remainingTotalHits: '0' }, 'package completed'],
    ['only the exact text "0" stops premium', { earningMode: 'premium', hasActivePackage: true, remainingTotalHits: '00' }, null],
  ])('%s', (_name, over, expected) => {
    expect(sessionStartBlocker(guards(over))).toBe(expected);
  });
});

describe('session start body', () => {
  const base = { locked: false, freeModeEnabled: true, nowMs: 1700000000000, random: 0.5 };

  it.each([
    ['premium with a package', 'premium', 'pkg_9', { mode: 'premium', userPackageId: 'pkg_9' }],
    ['premium without a package falls back to free', 'premium', null, { mode: 'free' }],
    ['free leaves the package out', 'free', 'pkg_9', { mode: 'free' }],
  ] as const)('%s', (_name, earningMode, activePackageId, expected) => {
    const body = sessionStartBody({ ...base, earningMode, activePackageId });
    expect(body).toEqual({ ...expected, clientSessionId: 'web-1700000000000-i', appPlatform: 'web' });
  });

  it.each([
    ['locked', { locked: true, earningMode: 'premium' as const, activePackageId: 'p' }, UNLOCK_BEFORE_START_MESSAGE],
    ['free with the airdrop off', { freeModeEnabled: false, earningMode: 'free' as const, activePackageId: null }, AIRDROP_INACTIVE_MESSAGE],
    ['premium fallback with the airdrop off', { freeModeEnabled: false, earningMode: 'premium' as const, activePackageId: undefined }, AIRDROP_INACTIVE_MESSAGE],
  ])('refuses: %s', (_name, over, message) => {
    expect(() => sessionStartBody({ ...base, ...over })).toThrow(message);
  });

  it('forms client ids from the time and the random fraction digits', () => {
    expect(clientId('web-batch-', 42, 0.25)).toBe('web-batch-42-9');
    expect(clientId('web-', 42, 0)).toBe('web-42-');
  });
});

describe('batch body and scheduling rules', () => {
  it.each([
    [1, 250],
    [2, 250],
    [3, 360],
    [10, 1200],
  ])('%i taps claim %i ms', (count, duration) => {
    const end = Date.parse('2026-12-14T08:00:00.000Z');
    const body = tapBatchBody(count, 3, end, 0.5);
    expect(body).toMatchObject({ rawTapCount: count, declaredFingerCount: 3, clientDurationMs: duration, clientEndedAt: '2026-12-14T08:00:00.000Z' });
    expect(Date.parse(body.clientEndedAt) - Date.parse(body.clientStartedAt)).toBe(duration);
    expect(body.clientBatchId).toBe(`web-batch-${end}-i`);
  });

  const arm = { locked: false, frozen: false, sessionId: 's', localTaps: 1, inFlight: false };
  it.each([
    ['all clear', {}, true],
    ['locked', { locked: true }, false],
    ['frozen', { frozen: true }, false],
    ['no session', { sessionId: null }, false],
    ['nothing to send', { localTaps: 0 }, false],
    ['a batch in flight', { inFlight: true }, false],
  ])('arms the timer: %s', (_name, over, expected) => {
    expect(shouldArmBatch({ ...arm, ...over })).toBe(expected);
  });

  it('keeps presses made while a batch was in flight', () => {
    expect(tapsAfterBatch(6, 5)).toBe(1);
    expect(tapsAfterBatch(0, 5)).toBe(0);
  });
});
