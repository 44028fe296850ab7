// The community feed's query keys; "auth" and "public" feeds are cached apart.
export type FeedMode = 'auth' | 'public';

export const communityKeys = {
  posts: (mode: FeedMode) => ['web-community-posts', mode] as const,
  page: (mode: FeedMode, page: number) => ['web-community-posts', mode, page] as const,
  pinned: (mode: FeedMode) => ['web-community-pinned', mode] as const,
  unreadCount: () => ['web-community-unread-count'] as const,
  stats: () => ['web-public-community-stats'] as const,
  openedPosts: (mode: FeedMode) => ['web-community-post', mode] as const,
  post: (mode: FeedMode, id: string) => ['web-community-post', mode, id] as const,
};
