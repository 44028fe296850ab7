import { useWebScreenTexts } from '../texts/useWebScreenTexts';
import { profileTexts } from '../texts/screens/profileTexts';
import { SectionCard } from '../widgets/SectionCard';
import { AppLockSettingsPanel } from './AppLockSettingsPanel';

/** The "Password Protection" card of the settings screen, holding the App Lock panel. */
export function AppLockSettingsSection() {
  const { cmsText } = useWebScreenTexts(profileTexts);
  return (
    <SectionCard title={cmsText('web.profile.password_protection')}>
      <AppLockSettingsPanel />
    </SectionCard>
  );
}
