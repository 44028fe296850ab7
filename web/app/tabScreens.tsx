// Which screen each tab shows under its page header: one line per screen.
// Tabs without a line show the page header only. Each screen's code loads
// when its tab is first shown, so the main document's first script stays the
// same size as screens are added: name a screen here with `lazyScreen`, never
// with a static import of its feature.
import { lazy, type ComponentType, type ReactNode } from 'react';
import type { Dashboard, UserRecord } from '../client';
import { isTabKey, type TabKey } from '../shell/navigation';
import { storeAnnouncementToOpen } from '../community/openAnnouncement';
import { useShellTap } from '../earning/ShellTapEngineProvider';

/** A feature's screen, loaded on first render (under the frame's Suspense boundary). */
// eslint-disable-next-line @typescript-eslint/no-explicit-any -- any props: the table passes each its own
function lazyScreen<M extends Record<K, ComponentType<any>>, K extends keyof M & string>(load: () => Promise<M>, name: K) {
  return lazy<M[K]>(() => load().then((module) => ({ default: module[name] })));
}

const DashboardScreen = lazyScreen(() => import('../earning'), 'DashboardScreen');
const TapScreen = lazyScreen(() => import('../earning'), 'TapScreen');
const TasksScreen = lazyScreen(() => import('../tasks'), 'TasksScreen');
const ReferralsScreen = lazyScreen(() => import('../tasks'), 'ReferralsScreen');
const AccountSettingsScreen = lazyScreen(() => import('../settings'), 'AccountSettingsScreen');
const CmsDocumentTab = lazyScreen(() => import('../info'), 'CmsDocumentTab');
const AgreementDocumentTab = lazyScreen(() => import('../info'), 'AgreementDocumentTab');
const CatalogScreen = lazyScreen(() => import('../catalog'), 'CatalogScreen');
const ActivityScreen = lazyScreen(() => import('../activity'), 'ActivityScreen');
const NotificationsScreen = lazyScreen(() => import('../notifications'), 'NotificationsScreen');
const UpdatesPanel = lazyScreen(() => import('../community'), 'UpdatesPanel');
const WithdrawalsScreen = lazyScreen(() => import('../withdrawals'), 'WithdrawalsScreen');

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
  packages: ({ setActiveTab }) => <CatalogScreen key="packages" section="packages" setActiveTab={setActiveTab} />,
  boosts: ({ setActiveTab }) => <CatalogScreen key="boosts" section="boosts" setActiveTab={setActiveTab} />,
  wallet: ({ setActiveTab }) => <WithdrawalsScreen onOpenProfile={() => setActiveTab('profile')} />,
  profile: ({ setTheme, onUserUpdated }) => <AccountSettingsScreen section="profile" onSetTheme={setTheme} onUserUpdated={onUserUpdated} />,
  settings: ({ setTheme, onUserUpdated }) => <AccountSettingsScreen section="settings" onSetTheme={setTheme} onUserUpdated={onUserUpdated} />,
  help: () => <CmsDocumentTab document="help" />,
  about: () => <CmsDocumentTab document="about" />,
  terms: () => <AgreementDocumentTab document="terms" />,
  privacy: () => <AgreementDocumentTab document="privacy" />,
  history: () => <ActivityScreen />,
  updates: ({ setActiveTab }) => <UpdatesPanel onNavigate={(section) => isTabKey(section) && setActiveTab(section)} />,
  notifications: ({ setActiveTab }) => (
    <NotificationsScreen
      onOpenAnnouncement={(id) => {
        storeAnnouncementToOpen(id);
        setActiveTab('updates');
      }}
    />
  ),
};
