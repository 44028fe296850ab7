// The screen lock: its stored settings for this user, the locked state, locking
// on request, on idle and from other windows, and unlocking with the password.
import { useCallback, useEffect, useRef, useState, type MutableRefObject } from 'react';
import { SECURITY_CHANGE_REASON } from './appLockContext';
import {
  DEFAULT_SCREEN_LOCK_CONFIG,
  isScreenLockTimeout,
  readScreenLockConfig,
  screenLockStorageKey,
  writeScreenLockConfig,
  type ScreenLockConfig,
} from './lockSettings';
import { CONFIRMATION_INTERRUPTED_BY_LOCK } from './pendingConfirmation';
import { useAutoLock, type ActivityClock } from './useAutoLock';
import { ignore, type LockDeps } from './useLockDeps';

interface ScreenLockInputs {
  deps: MutableRefObject<LockDeps>;
  userId: string;
  requireRecentUnlock(reason?: string): Promise<void>;
  interruptConfirmation(message: string): void;
  onLockStateChange?: (locked: boolean) => void;
}

export function useScreenLock({ deps, userId, requireRecentUnlock, interruptConfirmation, onLockStateChange }: ScreenLockInputs) {
  const [config, setConfig] = useState<ScreenLockConfig>({ ...DEFAULT_SCREEN_LOCK_CONFIG });
  const [screenLocked, setScreenLocked] = useState(false);
  const [ready, setReady] = useState(false);
  // Refs mirror what the handlers must read in the same turn as a change.
  const configRef = useRef(config);
  const userRef = useRef(userId);
  userRef.current = userId;
  const clock = useRef<ActivityClock>({ lastActivity: Date.now(), awaySince: null });

  const applyConfig = useCallback((next: ScreenLockConfig) => {
    configRef.current = next;
    setConfig(next);
  }, []);

  const store = useCallback(
    (next: ScreenLockConfig) => {
      writeScreenLockConfig(userRef.current, next);
      applyConfig(next);
    },
    [applyConfig],
  );

  const clearUnlockToken = useCallback(async () => {
    await deps.current.unlockTokenStore.clearUnlockToken();
  }, [deps]);

  const lockScreen = useCallback(() => {
    interruptConfirmation(CONFIRMATION_INTERRUPTED_BY_LOCK);
    setScreenLocked(true);
    clearUnlockToken().catch(ignore);
  }, [interruptConfirmation, clearUnlockToken]);

  const lockNow = useCallback(() => {
    if (configRef.current.enabled) lockScreen();
  }, [lockScreen]);

  const enableScreenLock = useCallback(async () => {
    await requireRecentUnlock(SECURITY_CHANGE_REASON);
    store({ ...configRef.current, enabled: true });
    clock.current.lastActivity = Date.now();
  }, [requireRecentUnlock, store]);

  const disableScreenLock = useCallback(async () => {
    await requireRecentUnlock(SECURITY_CHANGE_REASON);
    store({ ...configRef.current, enabled: false });
    setScreenLocked(false);
  }, [requireRecentUnlock, store]);

  const setScreenLockTimeout = useCallback(
    (key: string) => {
      if (!isScreenLockTimeout(key)) throw new Error('Invalid App Lock timing.');
      store({ ...configRef.current, timeout: key });
      clock.current.lastActivity = Date.now();
    },
    [store],
  );

  const unlockFromLockScreen = useCallback(
    async (password: string) => {
      await deps.current.client.passwordUnlock(password);
      clock.current.lastActivity = Date.now();
      clock.current.awaySince = null;
      setScreenLocked(false);
    },
    [deps],
  );

  // Every start and every sign-in begins at the lock screen while the lock is on.
  useEffect(() => {
    const next = readScreenLockConfig(userId);
    applyConfig(next);
    setScreenLocked(next.enabled);
    setReady(true);
    clearUnlockToken().catch(ignore);
  }, [userId, applyConfig, clearUnlockToken]);

  // Another window of this UI changed the settings: follow it at once.
  useEffect(() => {
    const key = screenLockStorageKey(userId);
    const onStorage = (event: StorageEvent) => {
      if (event.key !== key) return;
      const next = readScreenLockConfig(userId);
      applyConfig(next);
      if (next.enabled) lockScreen();
      else setScreenLocked(false);
    };
    window.addEventListener('storage', onStorage);
    return () => window.removeEventListener('storage', onStorage);
  }, [userId, applyConfig, lockScreen]);

  const lockStateRef = useRef(onLockStateChange);
  lockStateRef.current = onLockStateChange;
  useEffect(() => {
    lockStateRef.current?.(!ready || screenLocked);
  }, [ready, screenLocked]);

  useAutoLock({ active: ready && config.enabled && !screenLocked, timeout: config.timeout, clock, lockNow });

  return {
    ready,
    config,
    screenLocked,
    clearUnlockToken,
    lockNow,
    enableScreenLock,
    disableScreenLock,
    setScreenLockTimeout,
    unlockFromLockScreen,
  };
}
