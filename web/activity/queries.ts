import { queryOptions } from '@tanstack/react-query';
import type { RavelbloomClient } from '../client/RavelbloomClient';
import type { QueryEnabled } from '../shell';
import type { ActivityFilter } from './activityRules';
import { activityKeys } from './keys';

export const HISTORY_PAGE_SIZE = 30;

export interface ActivityRecord {
  id: string;
  type: string;
  direction: string;
  title: string;
  txHash: string;
  amountText: string;
  createdAt: string;
  description: string;
}

export interface ActivityPage {
  items: ActivityRecord[];
  total: number;
}

/** One page of the filter's records; a record without a type takes the filter's. */
export const historyQueryOptions = (client: Pick<RavelbloomClient, 'history'>, filter: ActivityFilter, enabled: QueryEnabled = true) =>
  queryOptions({
    queryKey: activityKeys.history(filter),
    queryFn: async (): Promise<ActivityPage> => {
      const page = await client.history({ type: filter, page: 1, pageSize: HISTORY_PAGE_SIZE });
      const items = (page.items ?? []).map((r, index) => ({
        id: r.id ?? `record-${index}`,
        type: r.type || filter,
        direction: r.direction ?? '',
        title: r.title ?? '',
        txHash: r.txHash ?? '',
        amountText: r.amountText ?? '',
        createdAt: r.createdAt ?? '',
        description: r.description ?? '',
      }));
      return { items, total: page.total ?? items.length };
    },
    enabled,
  });
