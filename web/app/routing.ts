// Start-up rules of the main page: where a visitor without a session goes, and
// which tab a signed-in start opens.
import { isTabKey, type TabKey } from '../shell/tabKeys';

export const ACTIVE_TAB_STORAGE_KEY = 'ravelbloom-web-active-tab';

const PUBLIC_HASH_ROUTES: Readonly<Record<string, string>> = {
  updates: '/updates',
  community: '/updates',
  about: '/about',
  help: '/help',
  terms: '/terms',
  privacy: '/privacy',
};

/** The public page a location hash names, or "/login". */
export function signedOutRouteForHash(hash: string): string {
  const name = hash.replace(/^#/, '').replace(/^\//, '').split('?')[0].split('/')[0].trim().toLowerCase();
  return Object.prototype.hasOwnProperty.call(PUBLIC_HASH_ROUTES, name) ? PUBLIC_HASH_ROUTES[name] : '/login';
}

/** The tab to open: the hash, else the stored tab, else "dashboard"; unknown names give "dashboard". */
export function initialTab(hash: string, storedTab: string | null | undefined): TabKey {
  const fromHash = hash.replace(/^#/, '');
  const chosen = fromHash || storedTab || 'dashboard';
  return isTabKey(chosen) ? chosen : 'dashboard';
}

export function readStoredTab(): string | null {
  try {
    return window.localStorage.getItem(ACTIVE_TAB_STORAGE_KEY);
  } catch {
    return null;
  }
}
