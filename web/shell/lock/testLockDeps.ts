// A scripted stand-in for the service and the unlock-token store, shared by the
// app lock's component tests.
import { vi } from 'vitest';
import type { AppLockDeps, AppLockStatus } from './lockDeps';

export const CORRECT_PASSWORD = 'correct horse';

export interface FakeLockDeps extends AppLockDeps {
  unlockHeld: boolean;
  status: AppLockStatus;
}

export function fakeLockDeps(): FakeLockDeps & { [K in keyof AppLockDeps]: ReturnType<typeof vi.fn> & AppLockDeps[K] } {
  const deps = {
    unlockHeld: false,
    status: { credentials: [] } as AppLockStatus,
    appLockStatus: vi.fn(async () => deps.status),
    passwordUnlock: vi.fn(async (password: string) => {
      if (password !== CORRECT_PASSWORD) throw new Error('Incorrect account password.');
      deps.unlockHeld = true;
      return { unlockToken: 'unlock-1', expiresAt: new Date(Date.now() + 300_000).toISOString() };
    }),
    beginWebAuthnAuthentication: vi.fn(async () => ({ challenge: 'c' })),
    finishWebAuthnAuthentication: vi.fn(async () => {
      deps.unlockHeld = true;
      return { unlockToken: 'unlock-2', expiresAt: new Date(Date.now() + 300_000).toISOString() };
    }),
    beginWebAuthnRegistration: vi.fn(async () => ({ challenge: 'r' })),
    finishWebAuthnRegistration: vi.fn(async () => {
      deps.unlockHeld = true;
      return { unlockToken: 'unlock-3', expiresAt: new Date(Date.now() + 300_000).toISOString() };
    }),
    removeWebAuthnCredential: vi.fn(async (id: string) => {
      deps.status = { credentials: deps.status.credentials.filter((c) => c.id !== id) };
      return deps.status;
    }),
    hasFreshAppUnlock: vi.fn(() => deps.unlockHeld),
    clearUnlockToken: vi.fn(() => {
      deps.unlockHeld = false;
    }),
    startAuthentication: vi.fn(async () => ({ id: 'assertion' })),
    startRegistration: vi.fn(async () => ({ id: 'attestation' })),
  };
  return deps as never;
}
