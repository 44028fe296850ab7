// The feed's requests that change something: read marks, reactions and recorded action clicks,
// each writing its result into the cache in place.
import { useMutation, useQueryClient } from '@tanstack/react-query';
import { useClient } from '../shell';
import { applyReaction, applyRead, refreshUnreadFigures } from './cacheUpdates';
import type { FeedMode } from './keys';

export function usePostActions(mode: FeedMode) {
  const client = useClient();
  const queryClient = useQueryClient();
  const markRead = useMutation({
    mutationFn: (id: string) => client.markAnnouncementRead(id),
    onSuccess: async (_result, id) => {
      applyRead(queryClient, mode, id);
      await refreshUnreadFigures(queryClient);
    },
  });
  const react = useMutation({
    mutationFn: ({ id, key }: { id: string; key: string }) => client.setAnnouncementReaction(id, key),
    onSuccess: (result, { id }) => applyReaction(queryClient, mode, { ...result, announcementId: result.announcementId || id }),
  });
  const trackClick = useMutation({
    mutationFn: (id: string) => client.trackAnnouncementActionClick(id),
  });
  return { markRead, react, trackClick };
}
