// The main shell's tab names, in display order; kept apart from the tab icons so
// that start-up code can check a name without loading them.
export const TAB_KEYS = [
  'dashboard',
  'tap',
  'packages',
  'boosts',
  'tasks',
  'referrals',
  'wallet',
  'history',
  'notifications',
  'updates',
  'profile',
  'settings',
  'help',
  'about',
  'terms',
  'privacy',
] as const;

export type TabKey = (typeof TAB_KEYS)[number];

export function isTabKey(value: string): value is TabKey {
  return (TAB_KEYS as readonly string[]).includes(value);
}
