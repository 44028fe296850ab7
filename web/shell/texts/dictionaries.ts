// Built-in English texts. The texts themselves live in JSON data files, one per
// screen; this module only puts them together in their fixed order.
import community from './screens/community.json';
import dashboard from './screens/dashboard.json';
import notifications from './screens/notifications.json';
import profile from './screens/profile.json';
import shell from './screens/shell.json';
import tap from './screens/tap.json';
import tasks from './screens/tasks.json';
import shellTexts from './shellTexts.json';

/** Screen names whose texts the screen-text lookup knows. */
export type WebScreenName = 'community' | 'dashboard' | 'notifications' | 'profile' | 'shell' | 'tap' | 'tasks';

/** Every screen text key with its default, grouped by screen, in dictionary order. */
export const webScreenTextDefaults: Readonly<Record<string, string>> = Object.freeze({
  ...community,
  ...dashboard,
  ...notifications,
  ...profile,
  ...shell,
  ...tap,
  ...tasks,
});

/** The keys the main shell asks for, in request order, and their defaults. */
export const shellTextDefaults: Readonly<Record<string, string>> = Object.freeze({ ...shellTexts });
export const shellTextKeys: readonly string[] = Object.freeze(Object.keys(shellTexts));

/** The dictionary keys of one screen, in dictionary order. */
export function screenTextKeys(screen: string): string[] {
  const prefix = `web.${screen}.`;
  return Object.keys(webScreenTextDefaults).filter((key) => key.startsWith(prefix));
}
