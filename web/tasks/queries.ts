// Query options of the tasks and referrals screens (the cache defaults apply; nothing polls).
import { queryOptions } from '@tanstack/react-query';
import { decodeReferralCode, decodeReferrals, decodeTaskGroups, decodeTasks } from './decode';
import { taskKeys } from './keys';
import type { TasksClient } from './tasksClient';

export const tasksQueryOptions = (client: TasksClient) =>
  queryOptions({ queryKey: taskKeys.tasks, queryFn: async () => decodeTasks(await client.tasks()) });

export const taskGroupsQueryOptions = (client: TasksClient) =>
  queryOptions({ queryKey: taskKeys.taskGroups, queryFn: async () => decodeTaskGroups(await client.taskGroupProgress()) });

export const referralCodeQueryOptions = (client: TasksClient) =>
  queryOptions({ queryKey: taskKeys.referralCode, queryFn: async () => decodeReferralCode(await client.referralCode()) });

export const referralsQueryOptions = (client: TasksClient) =>
  queryOptions({ queryKey: taskKeys.referrals, queryFn: async () => decodeReferrals(await client.referrals()) });
