// Which screen each tab shows under its page header. Tabs whose screens are not
// built yet show the page header only.
import type { ReactNode } from 'react';
import { AppLockSettingsSection } from '../lock/AppLockSettingsSection';
import type { TabKey } from './navigation';
import type { TapEngineState } from './tapEngineState';
import { DashboardScreen, TapScreen, type ShellTapEngine } from '../../earning';

/** What the shell hands a tab's screen. */
export interface TabScreenContext {
  tab: TabKey;
  dashboard: Record<string, unknown> | null;
  user: Record<string, unknown>;
  tapEngine: TapEngineState;
  /** The tap engine's operations and derived values, for the tap and dashboard tabs. */
  tap: ShellTapEngine;
  locked: boolean;
  setActiveTab(key: TabKey): void;
  setTheme(theme: 'light' | 'dark'): void;
  onUserUpdated(user: Record<string, unknown>): void;
}

export type TabScreenRenderer = (context: TabScreenContext) => ReactNode;

export const tabScreens: Partial<Record<TabKey, TabScreenRenderer>> = {
  dashboard: ({ dashboard, tap, setActiveTab }) => (
    <DashboardScreen dashboard={dashboard} earningMode={tap.earningMode} setActiveTab={setActiveTab} queriesEnabled={tap.queriesEnabled} />
  ),
  tap: ({ tap }) => <TapScreen {...tap} />,
  // Until the full settings screen lands, the tab holds its App Lock card.
  settings: () => <AppLockSettingsSection />,
};
