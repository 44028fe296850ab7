// The service calls of the settings screen, with their answers read into the shapes it uses.
import type { PreferencesFields } from './preferencesForm';
import type { ProfileFields } from './profileForm';
import type { AccountRecord, PreferencesRecord, PublicSetting, SecurityRecord, TwoFactorSetup } from './types';

export interface SettingsClient {
  me(): Promise<unknown>;
  updateProfile(fields: ProfileFields): Promise<unknown>;
  security(): Promise<unknown>;
  changePassword(args: { currentPassword: string; newPassword: string }): Promise<unknown>;
  setupTwoFactor(): Promise<unknown>;
  confirmTwoFactor(code: string): Promise<unknown>;
  disableTwoFactor(code: string): Promise<unknown>;
  preferences(): Promise<unknown>;
  updatePreferences(fields: { themePreference: PreferencesFields['theme']; languagePreference: string; notificationPreference: { inApp: boolean; email: boolean } }): Promise<unknown>;
  publicSettings(): Promise<unknown>;
}

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value);
const objectOr = (value: unknown) => (isObject(value) ? value : {});
const textOr = (value: unknown, fallback: string | null = null) => (typeof value === 'string' ? value : fallback);

export function readAccount(value: unknown): AccountRecord {
  const body = objectOr(value);
  return { user: objectOr(body.user) as AccountRecord['user'], profile: isObject(body.profile) ? (body.profile as AccountRecord['profile']) : null };
}

export function readSecurity(value: unknown): SecurityRecord {
  const twoFactor = objectOr(objectOr(value).twoFactor);
  return { twoFactor: { enabled: twoFactor.enabled === true, lastUsedAt: textOr(twoFactor.lastUsedAt) } };
}

export function readTwoFactorSetup(value: unknown): TwoFactorSetup {
  const body = objectOr(value);
  return { qrCodeDataUrl: textOr(body.qrCodeDataUrl, '')!, secret: textOr(body.secret, '')! };
}

export function readPreferences(value: unknown): PreferencesRecord {
  return objectOr(value) as PreferencesRecord;
}

export function readPublicSettings(value: unknown): PublicSetting[] {
  return Array.isArray(value) ? value.filter((s): s is PublicSetting => isObject(s) && typeof s.key === 'string') : [];
}
