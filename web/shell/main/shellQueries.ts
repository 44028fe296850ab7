// The queries the main shell owns. All but the texts run only while a user is
// signed in, and keep running behind the lock and update screens.
import { queryOptions } from '@tanstack/react-query';
import type { ShellClient } from '../services';

const POLL_MS = 30_000;

export const shellQueryKeys = {
  dashboard: ['web-dashboard'] as const,
  sessionStatus: ['web-session-status'] as const,
  notificationsPreview: ['web-notifications-preview'] as const,
  preferences: ['web-preferences'] as const,
};

export type JsonRecord = Record<string, unknown>;

/** A fixed flag, or a check made at the moment a fetch would start. */
export type QueryEnabled = boolean | (() => boolean);

function asRecord(value: unknown): JsonRecord {
  return value && typeof value === 'object' && !Array.isArray(value) ? (value as JsonRecord) : {};
}

export function dashboardQueryOptions(client: Pick<ShellClient, 'dashboard'>, enabled: QueryEnabled) {
  return queryOptions({
    queryKey: shellQueryKeys.dashboard,
    queryFn: async () => asRecord(await client.dashboard()),
    refetchInterval: POLL_MS,
    enabled,
  });
}

export function sessionStatusQueryOptions(client: Pick<ShellClient, 'me'>, enabled: QueryEnabled) {
  return queryOptions({
    queryKey: shellQueryKeys.sessionStatus,
    queryFn: async () => asRecord(await client.me()),
    refetchInterval: POLL_MS,
    refetchOnWindowFocus: true,
    retry: false,
    enabled,
  });
}

export function notificationsPreviewQueryOptions(client: Pick<ShellClient, 'notifications'>, enabled: QueryEnabled) {
  return queryOptions({
    queryKey: shellQueryKeys.notificationsPreview,
    queryFn: async () => asRecord(await client.notifications({ readStatus: 'unread', page: 1, pageSize: 1 })),
    refetchInterval: POLL_MS,
    enabled,
  });
}

export function preferencesQueryOptions(client: Pick<ShellClient, 'preferences'>, enabled: QueryEnabled) {
  return queryOptions({
    queryKey: shellQueryKeys.preferences,
    queryFn: async () => asRecord(await client.preferences()),
    retry: false,
    staleTime: 60_000,
    enabled,
  });
}
