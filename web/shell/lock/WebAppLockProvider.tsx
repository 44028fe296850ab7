import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import {
  DEFAULT_CONFIRM_REASON,
  SECURITY_CHANGE_REASON,
  WebAppLockContext,
  type WebAppLockValue,
} from './appLockContext';
import { useServices } from '../services';
import { browserLockPlatform, type AppLockStatus, type LockPlatform } from './lockDeps';
import {
  isScreenLockTimeout,
  readScreenLockConfig,
  screenLockStorageKey,
  writeScreenLockConfig,
  DEFAULT_SCREEN_LOCK_CONFIG,
  type ScreenLockConfig,
} from './lockSettings';
import {
  CONFIRMATION_CANCELLED,
  CONFIRMATION_INTERRUPTED,
  CONFIRMATION_INTERRUPTED_BY_LOCK,
  PendingConfirmation,
} from './pendingConfirmation';
import { errorMessageOf, passkeyAuthenticationErrorText } from './passkeyErrors';
import { useAutoLock, type ActivityClock } from './useAutoLock';
import { LockScreen } from './LockScreen';
import { PasswordConfirmDialog } from './PasswordConfirmDialog';
import { GateMessageScreen } from '../GateMessageScreen';

export interface WebAppLockProviderProps {
  userId: string;
  onLogout: () => unknown;
  onLockStateChange?: (locked: boolean) => void;
  /** The browser seams; tests pass their own. */
  platform?: LockPlatform;
  children?: ReactNode;
}

function ignore(): void {
  // A failed status refresh keeps the last status; nothing to report.
}

export function WebAppLockProvider({
  userId,
  onLogout,
  onLockStateChange,
  platform = browserLockPlatform,
  children,
}: WebAppLockProviderProps) {
  const [config, setConfig] = useState<ScreenLockConfig>({ ...DEFAULT_SCREEN_LOCK_CONFIG });
  const [screenLocked, setScreenLocked] = useState(false);
  const [ready, setReady] = useState(false);
  const [status, setStatus] = useState<AppLockStatus | null>(null);
  const [loading, setLoading] = useState(false);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [reason, setReason] = useState(DEFAULT_CONFIRM_REASON);
  const [dialogError, setDialogError] = useState<string | null>(null);

  // Refs mirror what the handlers must read in the same turn as a change.
  const configRef = useRef(config);
  const { client, unlockTokenStore } = useServices();
  const deps = { client, unlockTokenStore, platform };
  const depsRef = useRef(deps);
  depsRef.current = deps;
  const userRef = useRef(userId);
  userRef.current = userId;
  const clock = useRef<ActivityClock>({ lastActivity: Date.now(), awaySince: null });
  const pending = useRef(new PendingConfirmation());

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
    await depsRef.current.unlockTokenStore.clearUnlockToken();
  }, []);

  const refreshStatus = useCallback(async () => {
    setLoading(true);
    try {
      setStatus(await depsRef.current.client.appLockStatus());
    } finally {
      setLoading(false);
    }
  }, []);

  const closeDialog = useCallback(() => {
    setDialogOpen(false);
    setDialogError(null);
  }, []);

  const confirmationSucceeded = useCallback(() => {
    pending.current.succeed();
    closeDialog();
    refreshStatus().catch(ignore);
  }, [closeDialog, refreshStatus]);

  const lockScreen = useCallback(() => {
    pending.current.fail(CONFIRMATION_INTERRUPTED_BY_LOCK);
    closeDialog();
    setScreenLocked(true);
    clearUnlockToken().catch(ignore);
  }, [closeDialog, clearUnlockToken]);

  const lockNow = useCallback(() => {
    if (configRef.current.enabled) lockScreen();
  }, [lockScreen]);

  const requireRecentUnlock = useCallback(async (text: string = DEFAULT_CONFIRM_REASON) => {
    if (depsRef.current.platform.hasFreshAppUnlock()) return;
    if (pending.current.pending) return pending.current.open(); // refused, the open one stays
    const confirmation = pending.current.open();
    setReason(text);
    setDialogError(null);
    setDialogOpen(true);
    return confirmation;
  }, []);

  const cancelConfirmation = useCallback(() => {
    pending.current.fail(CONFIRMATION_CANCELLED);
    closeDialog();
  }, [closeDialog]);

  const unlockWithPassword = useCallback(
    async (password: string) => {
      setDialogError(null);
      try {
        await depsRef.current.client.passwordUnlock(password);
      } catch (error) {
        setDialogError(errorMessageOf(error) || 'Password confirmation failed.');
        return;
      }
      confirmationSucceeded();
    },
    [confirmationSucceeded],
  );

  const authenticateWithPasskey = useCallback(async () => {
    setDialogError(null);
    try {
      const current = depsRef.current;
      const options = await current.client.beginWebAuthnAuthentication();
      const assertion = await current.platform.startAuthentication(options);
      await current.client.finishWebAuthnAuthentication({ response: assertion });
    } catch (error) {
      setDialogError(passkeyAuthenticationErrorText(error));
      return;
    }
    confirmationSucceeded();
  }, [confirmationSucceeded]);

  const registerPasskey = useCallback(
    async (deviceName: string) => {
      await requireRecentUnlock(SECURITY_CHANGE_REASON);
      setLoading(true);
      try {
        const current = depsRef.current;
        const options = await current.client.beginWebAuthnRegistration();
        const attestation = await current.platform.startRegistration(options);
        await current.client.finishWebAuthnRegistration({ response: attestation, deviceName });
        await refreshStatus();
      } finally {
        setLoading(false);
      }
    },
    [requireRecentUnlock, refreshStatus],
  );

  const removePasskey = useCallback(
    async (id: string) => {
      await requireRecentUnlock(SECURITY_CHANGE_REASON);
      const { client: service } = depsRef.current;
      // An empty answer still removed the passkey; ask for the list that remains.
      setStatus((await service.removeWebAuthnCredential(id)) ?? (await service.appLockStatus()));
    },
    [requireRecentUnlock],
  );

  const clearUnlock = useCallback(async () => {
    await clearUnlockToken();
    refreshStatus().catch(ignore);
  }, [clearUnlockToken, refreshStatus]);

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

  const unlockFromLockScreen = useCallback(async (password: string) => {
    await depsRef.current.client.passwordUnlock(password);
    clock.current.lastActivity = Date.now();
    clock.current.awaySince = null;
    setScreenLocked(false);
  }, []);

  // Every start and every sign-in begins at the lock screen while the lock is on.
  useEffect(() => {
    const next = readScreenLockConfig(userId);
    applyConfig(next);
    setScreenLocked(next.enabled);
    setReady(true);
    clearUnlockToken().catch(ignore);
  }, [userId, applyConfig, clearUnlockToken]);

  useEffect(() => {
    refreshStatus().catch(ignore);
  }, [userId, refreshStatus]);

  // A confirmation still open when the provider goes away must not hang its caller.
  useEffect(() => {
    const confirmation = pending.current;
    return () => confirmation.fail(CONFIRMATION_INTERRUPTED);
  }, []);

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

  const value = useMemo<WebAppLockValue>(
    () => ({
      status,
      loading,
      refreshStatus,
      requireRecentUnlock,
      authenticateWithPasskey,
      unlockWithPassword,
      registerPasskey,
      removePasskey,
      clearUnlock,
      screenLockConfig: config,
      screenLocked,
      enableScreenLock,
      disableScreenLock,
      setScreenLockTimeout,
      lockNow,
    }),
    [
      status,
      loading,
      refreshStatus,
      requireRecentUnlock,
      authenticateWithPasskey,
      unlockWithPassword,
      registerPasskey,
      removePasskey,
      clearUnlock,
      config,
      screenLocked,
      enableScreenLock,
      disableScreenLock,
      setScreenLockTimeout,
      lockNow,
    ],
  );

  let content: ReactNode;
  if (!ready) content = <GateMessageScreen text="Loading security settings..." />;
  else if (screenLocked) content = <LockScreen onUnlock={unlockFromLockScreen} onLogout={onLogout} />;
  else
    content = (
      <>
        {children}
        {dialogOpen ? (
          <PasswordConfirmDialog
            reason={reason}
            error={dialogError}
            onSubmit={unlockWithPassword}
            onCancel={cancelConfirmation}
          />
        ) : null}
      </>
    );
  return <WebAppLockContext.Provider value={value}>{content}</WebAppLockContext.Provider>;
}
