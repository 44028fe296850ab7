// What the app lock needs besides the service client and the unlock-token store
// (both from the services context): the freshness check of the unlock token and
// the browser's WebAuthn ceremonies. Tests pass their own.
import { hasFreshAppUnlock } from '../../client/tokenStores';

export type { AppLockCredential, AppLockStatus } from '../../client';

export interface LockPlatform {
  hasFreshAppUnlock(): boolean;
  /** WebAuthn ceremonies, taking and returning the JSON forms. */
  startAuthentication(optionsJSON: unknown): Promise<unknown>;
  startRegistration(optionsJSON: unknown): Promise<unknown>;
}

type AuthenticationOptions = Parameters<typeof import('@simplewebauthn/browser').startAuthentication>[0]['optionsJSON'];
type RegistrationOptions = Parameters<typeof import('@simplewebauthn/browser').startRegistration>[0]['optionsJSON'];

/** The real platform; the WebAuthn helper loads only when a ceremony actually runs. */
export const browserLockPlatform: LockPlatform = {
  hasFreshAppUnlock,
  startAuthentication: async (optionsJSON) => {
    const { startAuthentication } = await import('@simplewebauthn/browser');
    return startAuthentication({ optionsJSON: optionsJSON as AuthenticationOptions });
  },
  startRegistration: async (optionsJSON) => {
    const { startRegistration } = await import('@simplewebauthn/browser');
    return startRegistration({ optionsJSON: optionsJSON as RegistrationOptions });
  },
};
