// Query options of the community feed: the page, the pinned post, the unread count, the figures and
// the post to open.
import { queryOptions } from '@tanstack/react-query';
import type { RavelbloomClient } from '../client/RavelbloomClient';
import { SIGNED_IN_POLL_MS, type QueryEnabled } from '../shell';
import { PAGE_SIZE } from './communityRules';
import { communityKeys, type FeedMode } from './keys';
import { toPinnedPost, toPost, toPostPage } from './model';

type Client<K extends keyof RavelbloomClient> = Pick<RavelbloomClient, K>;

export const postsPageQueryOptions = (client: Client<'announcements' | 'publicAnnouncements'>, mode: FeedMode, page: number, enabled: QueryEnabled = true) =>
  queryOptions({
    enabled,
    queryKey: communityKeys.page(mode, page),
    queryFn: async () => {
      const query = { page, pageSize: PAGE_SIZE };
      return toPostPage(await (mode === 'auth' ? client.announcements(query) : client.publicAnnouncements(query)), page);
    },
    refetchInterval: SIGNED_IN_POLL_MS,
  });

export const pinnedQueryOptions = (client: Client<'pinnedAnnouncement' | 'publicPinnedAnnouncement'>, mode: FeedMode, enabled: QueryEnabled = true) =>
  queryOptions({
    enabled,
    queryKey: communityKeys.pinned(mode),
    queryFn: async () => toPinnedPost(await (mode === 'auth' ? client.pinnedAnnouncement() : client.publicPinnedAnnouncement())),
    refetchInterval: SIGNED_IN_POLL_MS,
  });

export const unreadCountQueryOptions = (client: Client<'announcementUnreadCount'>, enabled: QueryEnabled) =>
  queryOptions({
    queryKey: communityKeys.unreadCount(),
    queryFn: async () => (await client.announcementUnreadCount()).count ?? 0,
    refetchInterval: SIGNED_IN_POLL_MS,
    enabled,
  });

export const statsQueryOptions = (client: Client<'publicCommunityStats'>) =>
  queryOptions({
    queryKey: communityKeys.stats(),
    queryFn: () => client.publicCommunityStats(),
    refetchInterval: SIGNED_IN_POLL_MS,
  });

export const openedPostQueryOptions = (client: Client<'announcement' | 'publicAnnouncement'>, mode: FeedMode, id: string, enabled: boolean) =>
  queryOptions({
    queryKey: communityKeys.post(mode, id),
    queryFn: async () => toPost(await (mode === 'auth' ? client.announcement(id) : client.publicAnnouncement(id))),
    enabled,
  });
