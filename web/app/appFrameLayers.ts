// The frame layers of the product's main page. Tests of MainShell keep the
// pass-through defaults; the page itself gets the real wallet kit, update gate and app lock.
import { defaultFrameLayers, type FrameLayers } from './frameLayers';
import { disconnectWalletKit, WalletProvider } from '../payments/lazyWallet';
import { WebAppLockProvider } from '../shell/lock/WebAppLockProvider';
import { DesktopUpdateGate } from '../shell/update/DesktopUpdateGate';

export const appFrameLayers: FrameLayers = {
  ...defaultFrameLayers,
  WalletLayer: WalletProvider,
  disconnectWallet: disconnectWalletKit,
  UpdateGate: DesktopUpdateGate,
  AppLock: WebAppLockProvider,
};
