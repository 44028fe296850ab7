// Profile, preferences, two-factor codes and the app lock's passkeys.
import {
  decodeAppLockStatus,
  decodeMe,
  decodePreferences,
  decodeProfileUpdate,
  decodeSecurity,
  decodeTwoFactorSetup,
  type AppLockStatus,
  type MeResponse,
  type Preferences,
  type ProfileUpdateResponse,
  type SecurityResponse,
  type TwoFactorSetupResponse,
} from '../responses';
import type { JsonObject } from '../types';
import { segment, type Operations } from './common';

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

export interface ProfileOperations {
  me(): Promise<MeResponse>;
  updateProfile(fields: ProfileFields): Promise<ProfileUpdateResponse>;
  security(): Promise<SecurityResponse>;
  changePassword(args: { currentPassword: string; newPassword: string }): Promise<JsonObject>;
  setupTwoFactor(): Promise<TwoFactorSetupResponse>;
  confirmTwoFactor(code: string): Promise<JsonObject>;
  disableTwoFactor(code: string): Promise<JsonObject>;
  preferences(): Promise<Preferences>;
  updatePreferences(fields: PreferenceFields): Promise<JsonObject>;
  appLockStatus(): Promise<AppLockStatus>;
  beginWebAuthnRegistration(): Promise<JsonObject>;
  beginWebAuthnAuthentication(): Promise<JsonObject>;
  /** The passkeys that remain, or null when the service answers with no body. */
  removeWebAuthnCredential(credentialId: string): Promise<AppLockStatus | null>;
}

export const profileOperations: Operations<ProfileOperations> = {
  async me() {
    return decodeMe(await this.request('/me/profile'));
  },
  async updateProfile({ firstName, lastName, nickname, dateOfBirth }) {
    return decodeProfileUpdate(await this.request('/me/profile', { method: 'PATCH', body: { firstName, lastName, nickname, dateOfBirth } }));
  },
  async security() {
    return decodeSecurity(await this.request('/me/security'));
  },
  changePassword({ currentPassword, newPassword }) {
    return this.request('/me/security/change-password', { method: 'POST', body: { currentPassword, newPassword } });
  },
  async setupTwoFactor() {
    return decodeTwoFactorSetup(await this.request('/me/security/2fa/setup', { method: 'POST', body: {} }));
  },
  confirmTwoFactor(code) {
    return this.request('/me/security/2fa/confirm', { method: 'POST', body: { code } });
  },
  disableTwoFactor(code) {
    return this.request('/me/security/2fa/disable', { method: 'POST', body: { code } });
  },
  async preferences() {
    return decodePreferences(await this.request('/me/preferences'));
  },
  updatePreferences({ themePreference, languagePreference, notificationPreference, preferredTapMode }) {
    const body = { themePreference, languagePreference, notificationPreference, preferredTapMode };
    return this.request('/me/preferences', { method: 'PATCH', body });
  },
  async appLockStatus() {
    return decodeAppLockStatus(await this.request('/me/app-lock/status'));
  },
  beginWebAuthnRegistration() {
    return this.request('/me/app-lock/webauthn/registration/options', { method: 'POST', body: {} });
  },
  beginWebAuthnAuthentication() {
    return this.request('/me/app-lock/webauthn/authentication/options', { method: 'POST', body: {} });
  },
  async removeWebAuthnCredential(credentialId) {
    const answer = await this.request(`/me/app-lock/webauthn/credentials/${segment(credentialId)}`, { method: 'DELETE' });
    return answer === null || answer === '' ? null : decodeAppLockStatus(answer);
  },
};
