// The claim of a task's reward, and the refresh of everything a reward changes.
import { useMutation, useQueryClient } from '@tanstack/react-query';
import type { RavelbloomClient } from '../client/RavelbloomClient';
import { sharedKeys } from '../shell';
import { taskKeys } from './keys';

export interface ClaimRequest {
  taskId: string;
  viewToken: string | null;
}

export function useClaimTask(client: Pick<RavelbloomClient, 'claimTask'>, accountFrozen: boolean, frozenText: string) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: async ({ taskId, viewToken }: ClaimRequest) => {
      if (accountFrozen) throw new Error(frozenText);
      return client.claimTask(taskId, { viewToken });
    },
    // Returned so the claim stays pending until the refreshed lists have arrived.
    onSuccess: () =>
      Promise.all(
        [taskKeys.tasks(), taskKeys.taskGroups(), sharedKeys.dashboard(), sharedKeys.history()].map((queryKey) =>
          queryClient.invalidateQueries({ queryKey }),
        ),
      ),
  });
}
