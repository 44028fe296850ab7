// The frame layers of the product's main page. Tests of MainShell keep the
// pass-through defaults; the page itself gets the real update gate and app lock.
import { defaultFrameLayers, type FrameLayers } from './frameLayers';
import { WebAppLockProvider } from '../shell/lock/WebAppLockProvider';
import { DesktopUpdateGate } from '../shell/update/DesktopUpdateGate';

export const appFrameLayers: FrameLayers = {
  ...defaultFrameLayers,
  UpdateGate: DesktopUpdateGate,
  AppLock: WebAppLockProvider,
};
