// The app lock's outside world in a ref, so handlers made once read the latest.
import { useRef, type MutableRefObject } from 'react';
import type { RavelbloomClient } from '../../client/RavelbloomClient';
import type { UnlockTokenStore } from '../../client/types';
import { useServices } from '../services';
import type { LockPlatform } from './lockDeps';

export interface LockDeps {
  client: RavelbloomClient;
  unlockTokenStore: Pick<UnlockTokenStore, 'clearUnlockToken'>;
  platform: LockPlatform;
}

export function useLockDeps(platform: LockPlatform): MutableRefObject<LockDeps> {
  const { client, unlockTokenStore } = useServices();
  const deps = useRef<LockDeps>({ client, unlockTokenStore, platform });
  deps.current = { client, unlockTokenStore, platform };
  return deps;
}

/** A failed background step (a status refresh, a token cleanup) keeps the last state; nothing to report. */
export function ignore(): void {}
