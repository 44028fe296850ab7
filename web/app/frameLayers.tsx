// The layers the signed-in frame stacks around the tab content. The wallet
// connection, the desktop update gate and the app lock arrive with their own
// features; until then each slot passes its children through.
import { useEffect, type ComponentType, type ReactNode } from 'react';

export interface AppLockLayerProps {
  userId: string;
  onLogout(): unknown;
  onLockStateChange(locked: boolean): void;
  children?: ReactNode;
}

export interface FrameLayers {
  /** Outermost: the wallet-connection provider (may show nothing until it has loaded). */
  WalletLayer: ComponentType<{ children?: ReactNode }>;
  /** May show its own screens instead of everything inside it. */
  UpdateGate: ComponentType<{ children?: ReactNode }>;
  /** Keyed by the user id by the shell, so a new user gets a fresh lock. */
  AppLock: ComponentType<AppLockLayerProps>;
  /** Called by sign-out; disconnects the wallet kit. */
  disconnectWallet(): Promise<unknown> | unknown;
}

function PassThrough({ children }: { children?: ReactNode }) {
  return <>{children}</>;
}

/** Without an app lock the frame is never locked. */
function NoAppLock({ onLockStateChange, children }: AppLockLayerProps) {
  useEffect(() => {
    onLockStateChange(false);
  }, [onLockStateChange]);
  return <>{children}</>;
}

export const defaultFrameLayers: FrameLayers = {
  WalletLayer: PassThrough,
  UpdateGate: PassThrough,
  AppLock: NoAppLock,
  disconnectWallet: () => undefined,
};
