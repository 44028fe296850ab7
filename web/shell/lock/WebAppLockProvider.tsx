// The app lock of the signed-in frame: the screen lock, identity confirmation
// before sensitive actions, and the passkeys registered earlier. The work is
// done by three hooks; this component composes them and picks what shows.
import { useCallback, useEffect, useMemo, type ReactNode } from 'react';
import { WebAppLockContext, type WebAppLockValue } from './appLockContext';
import { browserLockPlatform, type LockPlatform } from './lockDeps';
import { useIdentityConfirmation } from './useIdentityConfirmation';
import { ignore, useLockDeps } from './useLockDeps';
import { useAppLockStatus, usePasskeyChanges } from './usePasskeys';
import { useScreenLock } from './useScreenLock';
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

export function WebAppLockProvider({
  userId,
  onLogout,
  onLockStateChange,
  platform = browserLockPlatform,
  children,
}: WebAppLockProviderProps) {
  const deps = useLockDeps(platform);
  const statusState = useAppLockStatus(deps);
  const { status, loading, refreshStatus } = statusState;
  const confirmation = useIdentityConfirmation(deps, refreshStatus);
  const { requireRecentUnlock, authenticateWithPasskey, unlockWithPassword } = confirmation;
  const { registerPasskey, removePasskey } = usePasskeyChanges(deps, statusState, requireRecentUnlock);
  const lock = useScreenLock({
    deps,
    userId,
    requireRecentUnlock,
    interruptConfirmation: confirmation.interrupt,
    onLockStateChange,
  });
  const { config, screenLocked, clearUnlockToken, enableScreenLock, disableScreenLock, setScreenLockTimeout, lockNow } = lock;

  // After the screen lock has read its settings (and dropped the unlock token).
  useEffect(() => {
    refreshStatus().catch(ignore);
  }, [userId, refreshStatus]);

  const clearUnlock = useCallback(async () => {
    await clearUnlockToken();
    refreshStatus().catch(ignore);
  }, [clearUnlockToken, refreshStatus]);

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
  if (!lock.ready) content = <GateMessageScreen text="Loading security settings..." />;
  else if (screenLocked) content = <LockScreen onUnlock={lock.unlockFromLockScreen} onLogout={onLogout} />;
  else
    content = (
      <>
        {children}
        {confirmation.dialog ? (
          <PasswordConfirmDialog
            reason={confirmation.dialog.reason}
            error={confirmation.dialog.error}
            onSubmit={unlockWithPassword}
            onCancel={confirmation.cancel}
          />
        ) : null}
      </>
    );
  return <WebAppLockContext.Provider value={value}>{content}</WebAppLockContext.Provider>;
}
