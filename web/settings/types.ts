// What the settings screen reads of the service's answers.
import type { LoadedProfile } from './profileForm';
import type { PublicSetting, StoredPreferences } from './preferencesForm';

export interface AccountRecord {
  user: {
    username?: string | null;
    nickname?: string | null;
    email?: string | null;
    status?: string | null;
    emailVerifiedAt?: string | null;
    [name: string]: unknown;
  };
  profile: LoadedProfile | null;
}

export interface SecurityRecord {
  twoFactor: { enabled: boolean; lastUsedAt: string | null };
}

export interface TwoFactorSetup {
  qrCodeDataUrl: string;
  secret: string;
}

export type PreferencesRecord = StoredPreferences;
export type { PublicSetting };
