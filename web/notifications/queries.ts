import { queryOptions } from '@tanstack/react-query';
import type { RavelbloomClient } from '../client/RavelbloomClient';
import { SIGNED_IN_POLL_MS, type QueryEnabled } from '../shell';
import { notificationKeys } from './keys';
import type { ReadFilter } from './notificationRules';

export const NOTIFICATIONS_PAGE_SIZE = 50;

export const notificationsQueryOptions = (client: Pick<RavelbloomClient, 'notifications'>, filter: ReadFilter, enabled: QueryEnabled = true) =>
  queryOptions({
    queryKey: notificationKeys.list(filter),
    queryFn: () => client.notifications({ readStatus: filter, page: 1, pageSize: NOTIFICATIONS_PAGE_SIZE }),
    refetchInterval: SIGNED_IN_POLL_MS,
    enabled,
  });
