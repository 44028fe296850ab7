// A scripted stand-in for the service, the unlock-token store and the browser's
// WebAuthn helper, shared by the app lock's component tests.
import { vi } from 'vitest';
import type { Services } from '../services';
import { createTestServices } from '../../test-support/services';
import type { AppLockStatus, LockPlatform } from './lockDeps';

export const CORRECT_PASSWORD = 'correct horse';

function unlockAnswer(token: string) {
  return { unlockToken: token, expiresAt: new Date(Date.now() + 300_000).toISOString() };
}

export function fakeLockDeps() {
  const deps = {
    unlockHeld: false,
    status: { credentials: [] } as AppLockStatus,
    appLockStatus: vi.fn(async () => deps.status),
    passwordUnlock: vi.fn(async (password: string) => {
      if (password !== CORRECT_PASSWORD) throw new Error('Incorrect account password.');
      deps.unlockHeld = true;
      return unlockAnswer('unlock-1');
    }),
    beginWebAuthnAuthentication: vi.fn(async () => ({ challenge: 'c' })),
    finishWebAuthnAuthentication: vi.fn(async (_body: { response: unknown }) => {
      deps.unlockHeld = true;
      return unlockAnswer('unlock-2');
    }),
    beginWebAuthnRegistration: vi.fn(async () => ({ challenge: 'r' })),
    finishWebAuthnRegistration: vi.fn(async (_body: { response: unknown; deviceName?: string | null }) => {
      deps.unlockHeld = true;
      return unlockAnswer('unlock-3');
    }),
    removeWebAuthnCredential: vi.fn(async (id: string): Promise<AppLockStatus | null> => {
      deps.status = { credentials: deps.status.credentials.filter((c) => c.id !== id) };
      return deps.status;
    }),
    hasFreshAppUnlock: vi.fn(() => deps.unlockHeld),
    clearUnlockToken: vi.fn(async () => {
      deps.unlockHeld = false;
    }),
    startAuthentication: vi.fn(async (_options: unknown) => ({ id: 'assertion' }) as unknown),
    startRegistration: vi.fn(async (_options: unknown) => ({ id: 'attestation' }) as unknown),
  };
  const services: Services = createTestServices({
    // The settings panel reads its screen texts.
    publicCmsEntries: vi.fn(async () => []),
    appLockStatus: deps.appLockStatus,
    passwordUnlock: deps.passwordUnlock,
    beginWebAuthnAuthentication: deps.beginWebAuthnAuthentication,
    finishWebAuthnAuthentication: deps.finishWebAuthnAuthentication,
    beginWebAuthnRegistration: deps.beginWebAuthnRegistration,
    finishWebAuthnRegistration: deps.finishWebAuthnRegistration,
    removeWebAuthnCredential: deps.removeWebAuthnCredential,
  });
  services.unlockTokenStore.clearUnlockToken = deps.clearUnlockToken;
  const platform: LockPlatform = {
    hasFreshAppUnlock: deps.hasFreshAppUnlock,
    startAuthentication: deps.startAuthentication,
    startRegistration: deps.startRegistration,
  };
  return Object.assign(deps, { services, platform });
}
