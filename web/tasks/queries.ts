// Query options of the tasks and referrals screens (the cache defaults apply; nothing polls).
import { queryOptions } from '@tanstack/react-query';
import type { RavelbloomClient } from '../client/RavelbloomClient';
import type { QueryEnabled } from '../shell';
import { taskKeys } from './keys';
import { toGroupProgress, toReferrals, toTaskItem } from './model';

type Client<K extends keyof RavelbloomClient> = Pick<RavelbloomClient, K>;

export const tasksQueryOptions = (client: Client<'tasks'>, enabled: QueryEnabled = true) =>
  queryOptions({ queryKey: taskKeys.tasks(), queryFn: async () => (await client.tasks()).map(toTaskItem), enabled });

export const taskGroupsQueryOptions = (client: Client<'taskGroupProgress'>, enabled: QueryEnabled = true) =>
  queryOptions({ queryKey: taskKeys.taskGroups(), queryFn: async () => (await client.taskGroupProgress()).map(toGroupProgress), enabled });

export const referralCodeQueryOptions = (client: Client<'referralCode'>, enabled: QueryEnabled = true) =>
  queryOptions({ queryKey: taskKeys.referralCode(), queryFn: async () => (await client.referralCode()).code || null, enabled });

export const referralsQueryOptions = (client: Client<'referrals'>, enabled: QueryEnabled = true) =>
  queryOptions({ queryKey: taskKeys.referrals(), queryFn: async () => toReferrals(await client.referrals()), enabled });
