// Writes a reaction or a read mark into every cached page and the cached opened post, so the feed
// shows it at once; a later refetch replaces them with the service's state.
import type { QueryClient } from '@tanstack/react-query';
import type { ReactionResult } from '../client';
import { sharedKeys } from '../shell';
import { communityKeys, type FeedMode } from './keys';
import { withReaction, type Post, type PostPage } from './model';

function updatePost(queryClient: QueryClient, mode: FeedMode, id: string, change: (post: Post) => Post) {
  queryClient.setQueriesData<PostPage>({ queryKey: communityKeys.posts(mode) }, (page) =>
    page ? { ...page, items: page.items.map((post) => (post.id === id ? change(post) : post)) } : page,
  );
  queryClient.setQueriesData<Post>({ queryKey: communityKeys.openedPosts(mode) }, (post) => (post && post.id === id ? change(post) : post));
}

export function applyReaction(queryClient: QueryClient, mode: FeedMode, result: ReactionResult) {
  if (!result.announcementId) return;
  updatePost(queryClient, mode, result.announcementId, (post) => withReaction(post, result));
}

export function applyRead(queryClient: QueryClient, mode: FeedMode, id: string) {
  updatePost(queryClient, mode, id, (post) => ({ ...post, isRead: true }));
}

/** The unread figures of the feed, the notification list and the shell's bell. */
export function refreshUnreadFigures(queryClient: QueryClient) {
  return Promise.all(
    [communityKeys.unreadCount(), sharedKeys.notifications(), sharedKeys.notificationsPreview()].map((queryKey) =>
      queryClient.invalidateQueries({ queryKey }),
    ),
  );
}
