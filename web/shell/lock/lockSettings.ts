// The App Lock settings: one record per user and device in local storage. The
// reading is strict on purpose: anything that is not exactly what we wrote reads
// as the default, which keeps the lock off rather than guessing.

export type ScreenLockTimeout = 'immediate' | '1m' | '5m' | '10m' | '20m' | '30m';

export interface ScreenLockConfig {
  enabled: boolean;
  timeout: ScreenLockTimeout;
}

export interface ScreenLockTimeoutOption {
  key: ScreenLockTimeout;
  label: string;
  ms: number;
}

/** In display order; `label` is the default text of `web.profile.lock_timing.<key>`. */
export const SCREEN_LOCK_TIMEOUTS: readonly ScreenLockTimeoutOption[] = [
  { key: 'immediate', label: 'Immediately', ms: 0 },
  { key: '1m', label: '1 minute', ms: 60_000 },
  { key: '5m', label: '5 minutes', ms: 300_000 },
  { key: '10m', label: '10 minutes', ms: 600_000 },
  { key: '20m', label: '20 minutes', ms: 1_200_000 },
  { key: '30m', label: '30 minutes', ms: 1_800_000 },
];

export const DEFAULT_SCREEN_LOCK_CONFIG: ScreenLockConfig = Object.freeze({ enabled: false, timeout: '5m' });

const DEFAULT_TIMEOUT_MS = 300_000;

export function screenLockStorageKey(userId: string): string {
  return `ravelbloom.screen-lock.v1.${userId}`;
}

export function isScreenLockTimeout(value: unknown): value is ScreenLockTimeout {
  return SCREEN_LOCK_TIMEOUTS.some((option) => option.key === value);
}

export function screenLockTimeoutMs(key: string): number {
  return SCREEN_LOCK_TIMEOUTS.find((option) => option.key === key)?.ms ?? DEFAULT_TIMEOUT_MS;
}

/** Builds the record from a stored text (null when nothing is stored). */
export function parseScreenLockConfig(text: string | null): ScreenLockConfig {
  if (text === null) return { ...DEFAULT_SCREEN_LOCK_CONFIG };
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return { ...DEFAULT_SCREEN_LOCK_CONFIG };
  }
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return { ...DEFAULT_SCREEN_LOCK_CONFIG };
  const record = value as Record<string, unknown>;
  return {
    enabled: record.enabled === true,
    timeout: isScreenLockTimeout(record.timeout) ? record.timeout : '5m',
  };
}

function localStore(): Storage | undefined {
  try {
    return globalThis.localStorage ?? undefined;
  } catch {
    // Storage can be blocked outright; that counts as nothing stored.
    return undefined;
  }
}

export function readScreenLockConfig(userId: string | null | undefined, storage = localStore()): ScreenLockConfig {
  if (!userId || !storage) return { ...DEFAULT_SCREEN_LOCK_CONFIG };
  let text: string | null;
  try {
    text = storage.getItem(screenLockStorageKey(userId));
  } catch {
    text = null;
  }
  return parseScreenLockConfig(text);
}

export function writeScreenLockConfig(
  userId: string | null | undefined,
  config: ScreenLockConfig,
  storage = localStore(),
): void {
  if (!userId) throw new Error('Sign in before changing App Lock settings.');
  if (!storage) throw new Error('Local storage is not available.');
  storage.setItem(screenLockStorageKey(userId), JSON.stringify({ enabled: config.enabled, timeout: config.timeout }));
}
