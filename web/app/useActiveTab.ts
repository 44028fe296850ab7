// The tab shown: chosen from the hash or the stored tab at start, remembered
// in local storage and written to the hash without a new history entry.
import { useCallback, useState } from 'react';
import type { TabKey } from '../shell/navigation';
import { ACTIVE_TAB_STORAGE_KEY, initialTab, readStoredTab } from './routing';

export function useActiveTab() {
  const [activeTab, setActiveTabState] = useState<TabKey>(() => initialTab(window.location.hash, readStoredTab()));
  const setActiveTab = useCallback((key: TabKey) => {
    setActiveTabState(key);
    try {
      window.localStorage.setItem(ACTIVE_TAB_STORAGE_KEY, key);
    } catch {
      // The tab still switches; it just won't be remembered.
    }
    window.history.replaceState(window.history.state, '', `${window.location.pathname}${window.location.search}#${key}`);
  }, []);
  /** Back to the first tab without touching storage or the hash (sign-out does those). */
  const resetTab = useCallback(() => setActiveTabState('dashboard'), []);
  return { activeTab, setActiveTab, resetTab };
}
