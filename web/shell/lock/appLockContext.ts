import { createContext, useContext } from 'react';
import type { AppLockStatus } from './lockDeps';
import type { ScreenLockConfig, ScreenLockTimeout } from './lockSettings';

export const DEFAULT_CONFIRM_REASON = 'Confirm your identity to continue.';
export const SECURITY_CHANGE_REASON = 'Confirm this security change.';

export interface WebAppLockValue {
  status: AppLockStatus | null;
  loading: boolean;
  refreshStatus(): Promise<void>;
  requireRecentUnlock(reason?: string): Promise<void>;
  authenticateWithPasskey(): Promise<void>;
  unlockWithPassword(password: string): Promise<void>;
  registerPasskey(deviceName: string): Promise<void>;
  removePasskey(id: string): Promise<void>;
  clearUnlock(): Promise<void>;
  screenLockConfig: ScreenLockConfig;
  screenLocked: boolean;
  enableScreenLock(): Promise<void>;
  disableScreenLock(): Promise<void>;
  setScreenLockTimeout(key: ScreenLockTimeout | string): void;
  lockNow(): void;
}

export const WebAppLockContext = createContext<WebAppLockValue | null>(null);

export function useWebAppLock(): WebAppLockValue {
  const value = useContext(WebAppLockContext);
  if (!value) throw new Error('useWebAppLock must be used inside WebAppLockProvider.');
  return value;
}
