// Which screen each tab shows under its page header: one line per screen.
// Tabs without a line show the page header only.
import type { ReactNode } from 'react';
import type { Dashboard, UserRecord } from '../client/responses';
import type { TabKey } from '../shell/navigation';
import { DashboardScreen, TapScreen, useShellTap } from '../earning';
import { ReferralsScreen, TasksScreen } from '../tasks';
import { AccountSettingsScreen } from '../settings';
import { WithdrawalsScreen } from '../withdrawals';
import { AgreementDocumentTab, CmsDocumentTab } from '../info';

/**
 * What the shell hands a tab's screen. The tap engine is not in here: screens
 * that show it read it with `useShellTap()`, so a press re-renders only them.
 */
export interface TabScreenContext {
  tab: TabKey;
  dashboard: Dashboard | null;
  user: UserRecord;
  locked: boolean;
  setActiveTab(key: TabKey): void;
  setTheme(theme: 'light' | 'dark'): void;
  onUserUpdated(user: UserRecord): void;
}

export type TabScreenRenderer = (context: TabScreenContext) => ReactNode;

function TapTab() {
  return <TapScreen {...useShellTap()} />;
}

function DashboardTab({ dashboard, setActiveTab }: Pick<TabScreenContext, 'dashboard' | 'setActiveTab'>) {
  const { earningMode } = useShellTap();
  return <DashboardScreen dashboard={dashboard} earningMode={earningMode} setActiveTab={setActiveTab} />;
}

export const tabScreens: Partial<Record<TabKey, TabScreenRenderer>> = {
  dashboard: ({ dashboard, setActiveTab }) => <DashboardTab dashboard={dashboard} setActiveTab={setActiveTab} />,
  tap: () => <TapTab />,
  tasks: () => <TasksScreen />,
  referrals: () => <ReferralsScreen />,
  wallet: ({ setActiveTab }) => <WithdrawalsScreen onOpenProfile={() => setActiveTab('profile')} />,
  profile: ({ setTheme, onUserUpdated }) => <AccountSettingsScreen section="profile" onSetTheme={setTheme} onUserUpdated={onUserUpdated} />,
  settings: ({ setTheme, onUserUpdated }) => <AccountSettingsScreen section="settings" onSetTheme={setTheme} onUserUpdated={onUserUpdated} />,
  help: () => <CmsDocumentTab document="help" />,
  about: () => <CmsDocumentTab document="about" />,
  terms: () => <AgreementDocumentTab document="terms" />,
  privacy: () => <AgreementDocumentTab document="privacy" />,
};
