// One screen for the "profile" and "settings" tabs.
import { AppLockSettingsSection } from '../shell/lock/AppLockSettingsSection';
import { PasswordCard } from './PasswordCard';
import { PreferencesCard } from './PreferencesCard';
import { ProfileSection } from './ProfileSection';
import { TwoFactorCard } from './TwoFactorCard';
import type { Theme } from './preferencesForm';
import type { UserRecord } from '../client';
import './settings.css';

export interface AccountSettingsScreenProps {
  section: 'profile' | 'settings';
  onSetTheme(theme: Theme): void;
  onUserUpdated(user: UserRecord): void;
}

export function AccountSettingsScreen({ section, onSetTheme, onUserUpdated }: AccountSettingsScreenProps) {
  if (section === 'profile') return <ProfileSection onUserUpdated={onUserUpdated} />;
  return (
    <div className="settings-grid">
      <div className="settings-grid__column">
        <PreferencesCard onSetTheme={onSetTheme} />
        <TwoFactorCard />
      </div>
      <div className="settings-grid__column">
        <PasswordCard />
        <AppLockSettingsSection />
      </div>
    </div>
  );
}
