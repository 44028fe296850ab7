// A post as the feed uses it: every member present, with the neutral value where the service left it out.
import type { AnnouncementRecord, AnnouncementsPage, PinnedAnnouncement, ReactionResult } from '../client';

export interface Reaction {
  key: string;
  label: string;
  emoji: string;
}

export interface Post {
  id: string;
  title: string;
  content: string;
  summary: string;
  importance: string;
  isPinned: boolean;
  isRead: boolean;
  coverImageUrl: string;
  actionType: string;
  actionLabel: string;
  actionValue: string;
  reactionOptions: Reaction[];
  reactionCounts: Record<string, number>;
  viewerReaction: string | null;
  likeCount: number;
  dislikeCount: number;
  views: number;
  publishedAt: string;
  createdAt: string;
}

export interface PostPage {
  items: Post[];
  page: number;
  pageSize: number;
  pageCount: number;
}

export interface PinnedPost extends Post {
  position: number;
}

export function toPost(record: AnnouncementRecord): Post {
  return {
    id: record.id ?? '',
    title: record.title ?? '',
    content: record.content ?? '',
    summary: record.summary ?? '',
    importance: record.importance ?? 'normal',
    isPinned: record.isPinned === true,
    isRead: record.isRead === true,
    coverImageUrl: record.coverImageUrl ?? '',
    actionType: record.actionType || 'none',
    actionLabel: record.actionLabel ?? '',
    actionValue: record.actionValue ?? '',
    reactionOptions: (record.reactionOptions ?? [])
      .filter((o) => o.key)
      .map((o) => ({ key: o.key ?? '', label: o.label ?? o.key ?? '', emoji: o.emoji ?? '' })),
    reactionCounts: record.reactionCounts ?? {},
    viewerReaction: record.viewerReaction ?? null,
    likeCount: record.likeCount ?? 0,
    dislikeCount: record.dislikeCount ?? 0,
    views: record.views ?? 0,
    publishedAt: record.publishedAt ?? '',
    createdAt: record.createdAt ?? '',
  };
}

export function toPostPage(page: AnnouncementsPage, requested: number): PostPage {
  return {
    items: (page.items ?? []).map(toPost),
    page: page.page ?? requested,
    pageSize: page.pageSize ?? 0,
    pageCount: page.pageCount ?? 1,
  };
}

export function toPinnedPost(pinned: PinnedAnnouncement | null): PinnedPost | null {
  if (!pinned || !pinned.id) return null;
  return { ...toPost(pinned), position: pinned.position ?? 0 };
}

/** The post with a reaction result laid over it. */
export function withReaction(post: Post, result: ReactionResult): Post {
  return {
    ...post,
    viewerReaction: result.viewerReaction ?? null,
    reactionCounts: result.reactionCounts ?? {},
    likeCount: result.likeCount ?? 0,
    dislikeCount: result.dislikeCount ?? 0,
  };
}
