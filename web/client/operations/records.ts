// Ledger, history, notifications and community posts.
import {
  decodeAnnouncement,
  decodeAnnouncementsPage,
  decodeHistoryPage,
  decodeNotificationsPage,
  decodePinnedAnnouncement,
  decodeReactionResult,
  decodeUnreadCount,
  type AnnouncementRecord,
  type AnnouncementsPage,
  type HistoryPage,
  type NotificationsPage,
  type PinnedAnnouncement,
  type ReactionResult,
  type UnreadCount,
} from '../responses';
import type { JsonObject, QueryParams } from '../types';
import { segment, type Id, type Operations } from './common';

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

export interface RecordsOperations {
  ledger(query?: QueryParams): Promise<unknown>;
  history(query?: HistoryQuery): Promise<HistoryPage>;
  notifications(query?: NotificationQuery): Promise<NotificationsPage>;
  markNotificationRead(notificationId: Id): Promise<JsonObject>;
  markAllNotificationsRead(): Promise<JsonObject>;
  publicAnnouncements(query?: PageQuery): Promise<AnnouncementsPage>;
  publicPinnedAnnouncement(): Promise<PinnedAnnouncement | null>;
  publicAnnouncement(announcementId: Id): Promise<AnnouncementRecord>;
  announcements(query?: PageQuery): Promise<AnnouncementsPage>;
  pinnedAnnouncement(): Promise<PinnedAnnouncement | null>;
  announcement(announcementId: Id): Promise<AnnouncementRecord>;
  announcementUnreadCount(): Promise<UnreadCount>;
  markAnnouncementRead(announcementId: Id): Promise<JsonObject>;
  setAnnouncementReaction(announcementId: Id, reaction: string): Promise<ReactionResult>;
  removeAnnouncementReaction(announcementId: Id): Promise<JsonObject | null>;
  trackAnnouncementActionClick(announcementId: Id): Promise<JsonObject | null>;
}

export const recordsOperations: Operations<RecordsOperations> = {
  ledger(query = {}) {
    return this.request(`/me/ledger${this.query(query)}`);
  },
  async history({ type, page, pageSize } = {}) {
    return decodeHistoryPage(await this.request(`/me/history${this.query({ type, page, pageSize })}`));
  },
  async notifications({ readStatus, page, pageSize } = {}) {
    return decodeNotificationsPage(await this.request(`/me/notifications${this.query({ readStatus, page, pageSize })}`));
  },
  markNotificationRead(notificationId) {
    return this.request(`/me/notifications/${segment(notificationId)}/read`, { method: 'POST', body: {} });
  },
  markAllNotificationsRead() {
    return this.request('/me/notifications/read-all', { method: 'POST', body: {} });
  },
  async publicAnnouncements({ page, pageSize } = {}) {
    return decodeAnnouncementsPage(await this.request(`/public/announcements${this.query({ page, pageSize })}`, { auth: false }));
  },
  async publicPinnedAnnouncement() {
    return decodePinnedAnnouncement(await this.request('/public/announcements/pinned', { auth: false }));
  },
  async publicAnnouncement(announcementId) {
    return decodeAnnouncement(await this.request(`/public/announcements/${segment(announcementId)}`, { auth: false }));
  },
  async announcements({ page, pageSize } = {}) {
    return decodeAnnouncementsPage(await this.request(`/announcements${this.query({ page, pageSize })}`));
  },
  async pinnedAnnouncement() {
    return decodePinnedAnnouncement(await this.request('/announcements/pinned'));
  },
  async announcement(announcementId) {
    return decodeAnnouncement(await this.request(`/announcements/${segment(announcementId)}`));
  },
  async announcementUnreadCount() {
    return decodeUnreadCount(await this.request('/announcements/unread-count'));
  },
  markAnnouncementRead(announcementId) {
    return this.request(`/announcements/${segment(announcementId)}/read`, { method: 'POST', body: {} });
  },
  async setAnnouncementReaction(announcementId, reaction) {
    return decodeReactionResult(await this.request(`/announcements/${segment(announcementId)}/reaction`, { method: 'PUT', body: { reaction } }));
  },
  removeAnnouncementReaction(announcementId) {
    return this.request(`/announcements/${segment(announcementId)}/reaction`, { method: 'DELETE' });
  },
  trackAnnouncementActionClick(announcementId) {
    return this.request(`/announcements/${segment(announcementId)}/action-click`, { method: 'POST', body: {} });
  },
};
