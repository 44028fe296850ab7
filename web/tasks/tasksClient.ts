// The service calls the tasks and referrals screens make.
import { useShellServices } from '../shell';

export interface TasksClient {
  tasks(): Promise<unknown>;
  taskGroupProgress(): Promise<unknown>;
  startTaskView(taskId: string): Promise<unknown>;
  claimTask(taskId: string, args?: { viewToken?: string | null }): Promise<unknown>;
  referralCode(): Promise<unknown>;
  referrals(): Promise<unknown>;
}

export function useTasksClient(): TasksClient {
  return useShellServices().client as unknown as TasksClient;
}
