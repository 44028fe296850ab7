// The notification list's keys sit under the shared ["web-notifications"], which the community
// feed also invalidates when a post is read.
import { sharedKeys } from '../shell';
import type { ReadFilter } from './notificationRules';

export const notificationKeys = {
  all: sharedKeys.notifications,
  list: (filter: ReadFilter) => [...sharedKeys.notifications(), filter] as const,
};
