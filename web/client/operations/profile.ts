// Profile, preferences, two-factor codes and the app lock's passkeys.
import { flag, id, list, record, response, ResponseShapeError, text, type Reader } from '../decode';
import type { JsonObject } from '../json';
import { segment, operations } from './common';

export interface ProfileFields {
  firstName?: string | null;
  lastName?: string | null;
  nickname?: string | null;
  dateOfBirth?: string | null;
}

export interface PreferenceFields {
  themePreference?: string;
  languagePreference?: string;
  notificationPreference?: { inApp: boolean; email: boolean };
  preferredTapMode?: string;
}

/** The signed-in user as `me` and the profile answers carry it. */
const userRecord = record({
  id,
  email: text,
  status: text,
  username: text,
  nickname: text,
  displayNickname: text,
  emailVerifiedAt: text,
  firstName: text,
  lastName: text,
  dateOfBirth: text,
});
export type UserRecord = NonNullable<ReturnType<typeof userRecord>>;

/** The personal details of the signed-in user (the date of birth may be a full timestamp). */
const profileRecord = record({ firstName: text, lastName: text, nickname: text, dateOfBirth: text });
export type ProfileRecord = NonNullable<ReturnType<typeof profileRecord>>;

/** The account as `/me` and a profile update answer it. */
const accountMembers = { user: userRecord, profile: profileRecord };

export const decodeMe = response('me', accountMembers);
export type MeResponse = ReturnType<typeof decodeMe>;

export const decodeProfileUpdate = response('profile update', accountMembers);
export type ProfileUpdateResponse = ReturnType<typeof decodeProfileUpdate>;

/** A stored switch that is not a boolean reads as unset (shown on), not as a broken answer. */
const storedSwitch: Reader<boolean | undefined> = (value) => (typeof value === 'boolean' ? value : undefined);

/** A list kept as the service wrote it; its entries are checked where they are used. */
const rawList: Reader<unknown[] | undefined> = (value, where) => {
  if (value === undefined || value === null) return undefined;
  if (!Array.isArray(value)) throw new ResponseShapeError(where, 'a list');
  return value;
};

export const decodePreferences = response('preferences', {
  preferredTapMode: text,
  themePreference: text,
  languagePreference: text,
  notificationPreference: record({ inApp: storedSwitch, email: storedSwitch }),
  supportedLanguages: rawList,
});
export type Preferences = ReturnType<typeof decodePreferences>;

export const decodeSecurity = response('security', { twoFactor: record({ enabled: flag, lastUsedAt: text }) });
export type SecurityResponse = ReturnType<typeof decodeSecurity>;

export const decodeTwoFactorSetup = response('two-factor setup', { qrCodeDataUrl: text, secret: text });
export type TwoFactorSetupResponse = ReturnType<typeof decodeTwoFactorSetup>;

const credentialRecord = record({ id, name: text });
export type AppLockCredential = { id: string; name: string };

export interface AppLockStatus {
  credentials: AppLockCredential[];
}

/** The registered passkeys; rows without an id are left out. */
export function decodeAppLockStatus(value: unknown): AppLockStatus {
  const status = response('app-lock status', { credentials: list(credentialRecord) })(value);
  const credentials = (status.credentials ?? [])
    .filter((row) => row.id !== undefined)
    .map((row) => ({ id: row.id as string, name: row.name ?? '' }));
  return { credentials };
}

export const profileOperations = operations({
  async me(): Promise<MeResponse> {
    return decodeMe(await this.request('/me/profile'));
  },

  async updateProfile({ firstName, lastName, nickname, dateOfBirth }: ProfileFields): Promise<ProfileUpdateResponse> {
    return decodeProfileUpdate(await this.request('/me/profile', { method: 'PATCH', body: { firstName, lastName, nickname, dateOfBirth } }));
  },

  async security(): Promise<SecurityResponse> {
    return decodeSecurity(await this.request('/me/security'));
  },

  changePassword({ currentPassword, newPassword }: { currentPassword: string; newPassword: string }): Promise<JsonObject> {
    return this.request('/me/security/change-password', { method: 'POST', body: { currentPassword, newPassword } });
  },

  async setupTwoFactor(): Promise<TwoFactorSetupResponse> {
    return decodeTwoFactorSetup(await this.request('/me/security/2fa/setup', { method: 'POST', body: {} }));
  },

  confirmTwoFactor(code: string): Promise<JsonObject> {
    return this.request('/me/security/2fa/confirm', { method: 'POST', body: { code } });
  },

  disableTwoFactor(code: string): Promise<JsonObject> {
    return this.request('/me/security/2fa/disable', { method: 'POST', body: { code } });
  },

  async preferences(): Promise<Preferences> {
    return decodePreferences(await this.request('/me/preferences'));
  },

  updatePreferences({ themePreference, languagePreference, notificationPreference, preferredTapMode }: PreferenceFields): Promise<JsonObject> {
    const body = { themePreference, languagePreference, notificationPreference, preferredTapMode };
    return this.request('/me/preferences', { method: 'PATCH', body });
  },

  async appLockStatus(): Promise<AppLockStatus> {
    return decodeAppLockStatus(await this.request('/me/app-lock/status'));
  },

  beginWebAuthnRegistration(): Promise<JsonObject> {
    return this.request('/me/app-lock/webauthn/registration/options', { method: 'POST', body: {} });
  },

  beginWebAuthnAuthentication(): Promise<JsonObject> {
    return this.request('/me/app-lock/webauthn/authentication/options', { method: 'POST', body: {} });
  },

  /** The passkeys that remain, or null when the service answers with no body. */
  async removeWebAuthnCredential(credentialId: string): Promise<AppLockStatus | null> {
    const answer = await this.request(`/me/app-lock/webauthn/credentials/${segment(credentialId)}`, { method: 'DELETE' });
    return answer === null || answer === '' ? null : decodeAppLockStatus(answer);
  },
});
