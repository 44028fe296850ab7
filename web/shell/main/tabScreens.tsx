// Which screen each tab shows under its page header. Tabs whose screens are not
// built yet show the page header only.
import type { ReactNode } from 'react';
import type { TabKey } from './navigation';
import type { TapEngineState } from './tapEngineState';

/** What the shell hands a tab's screen. */
export interface TabScreenContext {
  tab: TabKey;
  dashboard: Record<string, unknown> | null;
  user: Record<string, unknown>;
  tapEngine: TapEngineState;
  locked: boolean;
  setActiveTab(key: TabKey): void;
  setTheme(theme: 'light' | 'dark'): void;
  onUserUpdated(user: Record<string, unknown>): void;
}

export type TabScreenRenderer = (context: TabScreenContext) => ReactNode;

export const tabScreens: Partial<Record<TabKey, TabScreenRenderer>> = {};
