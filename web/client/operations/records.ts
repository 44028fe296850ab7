// Ledger, history, notifications and community posts.
import { count, flag, id, list, record, response, ResponseShapeError, text, type Reader } from '../decode';
import { isJsonObject, type JsonObject } from '../json';
import { pageMembers } from '../responses';
import type { QueryParams } from '../types';
import { segment, operations, type Id } from './common';

export interface PageQuery {
  page?: number | null;
  pageSize?: number | null;
}

export interface HistoryQuery extends PageQuery {
  type?: string | null;
}

export interface NotificationQuery extends PageQuery {
  readStatus?: string | null;
}

const notificationRecord = record({
  id,
  title: text,
  body: text,
  readAt: text,
  createdAt: text,
  channel: text,
  announcementId: id,
  // Only a text announcement id in the payload counts; anything else is ignored.
  payloadJson: record({ announcementId: (value) => (typeof value === 'string' ? value : undefined) }),
});
export type NotificationRecord = NonNullable<ReturnType<typeof notificationRecord>>;

export const decodeNotificationsPage = response('notifications', {
  items: list(notificationRecord),
  unreadCount: count,
  ...pageMembers,
});
export type NotificationsPage = ReturnType<typeof decodeNotificationsPage>;

const historyRecord = record({
  id,
  type: text,
  direction: text,
  title: text,
  txHash: text,
  amountText: text,
  createdAt: text,
  description: text,
});
export type HistoryRecord = NonNullable<ReturnType<typeof historyRecord>>;

export const decodeHistoryPage = response('history', { items: list(historyRecord), ...pageMembers });
export type HistoryPage = ReturnType<typeof decodeHistoryPage>;

/** A record of counts by key; entries that are not numbers are dropped. */
const countsByKey: Reader<Record<string, number> | undefined> = (value, where) => {
  if (value === undefined || value === null) return undefined;
  if (!isJsonObject(value)) throw new ResponseShapeError(where, 'an object');
  const out: Record<string, number> = {};
  for (const [key, entry] of Object.entries(value)) if (typeof entry === 'number' && Number.isFinite(entry)) out[key] = entry;
  return out;
};

const reactionOption = record({ key: text, label: text, emoji: text });
export type ReactionOption = NonNullable<ReturnType<typeof reactionOption>>;

const announcementMembers = {
  id,
  title: text,
  content: text,
  summary: text,
  importance: text,
  isPinned: flag,
  isRead: flag,
  coverImageUrl: text,
  actionType: text,
  actionLabel: text,
  actionValue: text,
  reactionOptions: list(reactionOption),
  reactionCounts: countsByKey,
  viewerReaction: text,
  likeCount: count,
  dislikeCount: count,
  views: count,
  publishedAt: text,
  createdAt: text,
};
const announcementRecord = record(announcementMembers);
export type AnnouncementRecord = NonNullable<ReturnType<typeof announcementRecord>>;

export const decodeAnnouncement = response('announcement', announcementMembers);
export const decodeAnnouncementsPage = response('announcements', { items: list(announcementRecord), ...pageMembers });
export type AnnouncementsPage = ReturnType<typeof decodeAnnouncementsPage>;

const decodePinnedRecord = response('pinned announcement', { ...announcementMembers, position: count });
export type PinnedAnnouncement = ReturnType<typeof decodePinnedRecord>;
/** The pinned post, or null when none is pinned. */
export function decodePinnedAnnouncement(value: unknown): PinnedAnnouncement | null {
  return value === null || value === undefined || value === '' ? null : decodePinnedRecord(value);
}

export const decodeUnreadCount = response('unread count', { count });
export type UnreadCount = ReturnType<typeof decodeUnreadCount>;

export const decodeReactionResult = response('reaction', {
  announcementId: id,
  viewerReaction: text,
  reactionCounts: countsByKey,
  likeCount: count,
  dislikeCount: count,
});
export type ReactionResult = ReturnType<typeof decodeReactionResult>;

export const recordsOperations = operations({
  ledger(query: QueryParams = {}): Promise<unknown> {
    return this.request(`/me/ledger${this.query(query)}`);
  },

  async history({ type, page, pageSize }: HistoryQuery = {}): Promise<HistoryPage> {
    return decodeHistoryPage(await this.request(`/me/history${this.query({ type, page, pageSize })}`));
  },

  async notifications({ readStatus, page, pageSize }: NotificationQuery = {}): Promise<NotificationsPage> {
    return decodeNotificationsPage(await this.request(`/me/notifications${this.query({ readStatus, page, pageSize })}`));
  },

  markNotificationRead(notificationId: Id): Promise<JsonObject> {
    return this.request(`/me/notifications/${segment(notificationId)}/read`, { method: 'POST', body: {} });
  },

  markAllNotificationsRead(): Promise<JsonObject> {
    return this.request('/me/notifications/read-all', { method: 'POST', body: {} });
  },

  async publicAnnouncements({ page, pageSize }: PageQuery = {}): Promise<AnnouncementsPage> {
    return decodeAnnouncementsPage(await this.request(`/public/announcements${this.query({ page, pageSize })}`, { auth: false }));
  },

  async publicPinnedAnnouncement(): Promise<PinnedAnnouncement | null> {
    return decodePinnedAnnouncement(await this.request('/public/announcements/pinned', { auth: false }));
  },

  async publicAnnouncement(announcementId: Id): Promise<AnnouncementRecord> {
    return decodeAnnouncement(await this.request(`/public/announcements/${segment(announcementId)}`, { auth: false }));
  },

  async announcements({ page, pageSize }: PageQuery = {}): Promise<AnnouncementsPage> {
    return decodeAnnouncementsPage(await this.request(`/announcements${this.query({ page, pageSize })}`));
  },

  async pinnedAnnouncement(): Promise<PinnedAnnouncement | null> {
    return decodePinnedAnnouncement(await this.request('/announcements/pinned'));
  },

  async announcement(announcementId: Id): Promise<AnnouncementRecord> {
    return decodeAnnouncement(await this.request(`/announcements/${segment(announcementId)}`));
  },

  async announcementUnreadCount(): Promise<UnreadCount> {
    return decodeUnreadCount(await this.request('/announcements/unread-count'));
  },

  markAnnouncementRead(announcementId: Id): Promise<JsonObject> {
    return this.request(`/announcements/${segment(announcementId)}/read`, { method: 'POST', body: {} });
  },

  async setAnnouncementReaction(announcementId: Id, reaction: string): Promise<ReactionResult> {
    return decodeReactionResult(await this.request(`/announcements/${segment(announcementId)}/reaction`, { method: 'PUT', body: { reaction } }));
  },

  removeAnnouncementReaction(announcementId: Id): Promise<JsonObject | null> {
    return this.request(`/announcements/${segment(announcementId)}/reaction`, { method: 'DELETE' });
  },

  trackAnnouncementActionClick(announcementId: Id): Promise<JsonObject | null> {
    return this.request(`/announcements/${segment(announcementId)}/action-click`, { method: 'POST', body: {} });
  },
});
