// The app lock wired to the real service client, the unlock-token store and the
// browser's WebAuthn helper (loaded only when a passkey ceremony actually runs).
import { apiClient } from '../../client/apiClient';
import { appUnlockTokenStore, hasFreshAppUnlock } from '../../client/tokenStores';
import { readAppLockStatus } from './appLockStatus';
import type { AppLockDeps } from './lockDeps';

type AuthenticationOptions = Parameters<typeof import('@simplewebauthn/browser').startAuthentication>[0]['optionsJSON'];
type RegistrationOptions = Parameters<typeof import('@simplewebauthn/browser').startRegistration>[0]['optionsJSON'];

export const clientLockDeps: AppLockDeps = {
  appLockStatus: async () => readAppLockStatus(await apiClient.appLockStatus()),
  passwordUnlock: (password) => apiClient.passwordUnlock(password),
  beginWebAuthnAuthentication: () => apiClient.beginWebAuthnAuthentication(),
  finishWebAuthnAuthentication: (body) => apiClient.finishWebAuthnAuthentication(body),
  beginWebAuthnRegistration: () => apiClient.beginWebAuthnRegistration(),
  finishWebAuthnRegistration: (body) => apiClient.finishWebAuthnRegistration(body),
  removeWebAuthnCredential: async (credentialId) => {
    const answer = await apiClient.removeWebAuthnCredential(credentialId);
    // An empty answer still removed the passkey; ask for the list that remains.
    return readAppLockStatus(answer ?? (await apiClient.appLockStatus()));
  },
  hasFreshAppUnlock,
  clearUnlockToken: () => appUnlockTokenStore.clearUnlockToken(),
  startAuthentication: async (optionsJSON) => {
    const { startAuthentication } = await import('@simplewebauthn/browser');
    return startAuthentication({ optionsJSON: optionsJSON as AuthenticationOptions });
  },
  startRegistration: async (optionsJSON) => {
    const { startRegistration } = await import('@simplewebauthn/browser');
    return startRegistration({ optionsJSON: optionsJSON as RegistrationOptions });
  },
};
