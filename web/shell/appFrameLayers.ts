// The frame layers of the product's main page. Tests of MainShell keep the
// pass-through defaults; the page itself gets the real update gate and app lock.
import { defaultFrameLayers, type FrameLayers } from './main/frameLayers';
import { WebAppLockProvider } from './lock/WebAppLockProvider';
import { DesktopUpdateGate } from './update/DesktopUpdateGate';

export const appFrameLayers: FrameLayers = {
  ...defaultFrameLayers,
  UpdateGate: DesktopUpdateGate,
  AppLock: WebAppLockProvider,
};
