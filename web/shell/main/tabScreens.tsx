// Which screen each tab shows under its page header. Tabs whose screens are not
// built yet show the page header only.
import type { ReactNode } from 'react';
import { AppLockSettingsSection } from '../lock/AppLockSettingsSection';
import type { TabKey } from './navigation';
import { DashboardScreen, TapScreen, useShellTap } from '../../earning';

/**
 * What the shell hands a tab's screen. The tap engine is not in here: screens
 * that show it read it with `useShellTap()`, so a press re-renders only them.
 */
export interface TabScreenContext {
  tab: TabKey;
  dashboard: Record<string, unknown> | null;
  user: Record<string, unknown>;
  locked: boolean;
  setActiveTab(key: TabKey): void;
  setTheme(theme: 'light' | 'dark'): void;
  onUserUpdated(user: Record<string, unknown>): void;
}

export type TabScreenRenderer = (context: TabScreenContext) => ReactNode;

function TapTab() {
  return <TapScreen {...useShellTap()} />;
}

function DashboardTab({ dashboard, setActiveTab }: { dashboard: Record<string, unknown> | null; setActiveTab(key: TabKey): void }) {
  const { earningMode, queriesEnabled } = useShellTap();
  return <DashboardScreen dashboard={dashboard} earningMode={earningMode} setActiveTab={setActiveTab} queriesEnabled={queriesEnabled} />;
}

export const tabScreens: Partial<Record<TabKey, TabScreenRenderer>> = {
  dashboard: ({ dashboard, setActiveTab }) => <DashboardTab dashboard={dashboard} setActiveTab={setActiveTab} />,
  tap: () => <TapTab />,
  // Until the full settings screen lands, the tab holds its App Lock card.
  settings: () => <AppLockSettingsSection />,
};
