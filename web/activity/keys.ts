// The activity screen's keys: every history page sits under the shared ["web-history"], which
// earning, tasks and payments invalidate.
import { sharedKeys } from '../shell';
import type { ActivityFilter } from './activityRules';

export const activityKeys = {
  history: (filter: ActivityFilter) => [...sharedKeys.history(), filter] as const,
};
