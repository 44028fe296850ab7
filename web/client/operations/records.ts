// Ledger, history, notifications and community posts.
import { decodeNotificationsPage, type NotificationsPage, type Paged } from '../responses';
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
  history(query?: HistoryQuery): Promise<Paged>;
  notifications(query?: NotificationQuery): Promise<NotificationsPage>;
  markNotificationRead(notificationId: Id): Promise<JsonObject>;
  markAllNotificationsRead(): Promise<JsonObject>;
  publicAnnouncements(query?: PageQuery): Promise<Paged>;
  publicPinnedAnnouncement(): Promise<JsonObject | null>;
  publicAnnouncement(announcementId: Id): Promise<JsonObject>;
  announcements(query?: PageQuery): Promise<Paged>;
  pinnedAnnouncement(): Promise<JsonObject | null>;
  announcement(announcementId: Id): Promise<JsonObject>;
  announcementUnreadCount(): Promise<JsonObject>;
  markAnnouncementRead(announcementId: Id): Promise<JsonObject>;
  setAnnouncementReaction(announcementId: Id, reaction: string): Promise<JsonObject>;
  removeAnnouncementReaction(announcementId: Id): Promise<JsonObject | null>;
  trackAnnouncementActionClick(announcementId: Id): Promise<JsonObject | null>;
}

export const recordsOperations: Operations<RecordsOperations> = {
  ledger(query = {}) {
    return this.request(`/me/ledger${this.query(query)}`);
  },
  history({ type, page, pageSize } = {}) {
    return this.request(`/me/history${this.query({ type, page, pageSize })}`);
  },
  async notifications({ readStatus, page, pageSize } = {}) {
    return decodeNotificationsPage(await this.request(`/me/notifications${this.query({ readStatus, page, pageSize })}`));
  },
  markNotificationRead(notificationId) {
    return this.request(`/me/notifications/${notificationId}/read`, { method: 'POST', body: {} });
  },
  markAllNotificationsRead() {
    return this.request('/me/notifications/read-all', { method: 'POST', body: {} });
  },
  publicAnnouncements({ page, pageSize } = {}) {
    return this.request(`/public/announcements${this.query({ page, pageSize })}`, { auth: false });
  },
  publicPinnedAnnouncement() {
    return this.request('/public/announcements/pinned', { auth: false });
  },
  publicAnnouncement(announcementId) {
    return this.request(`/public/announcements/${segment(announcementId)}`, { auth: false });
  },
  announcements({ page, pageSize } = {}) {
    return this.request(`/announcements${this.query({ page, pageSize })}`);
  },
  pinnedAnnouncement() {
    return this.request('/announcements/pinned');
  },
  announcement(announcementId) {
    return this.request(`/announcements/${announcementId}`);
  },
  announcementUnreadCount() {
    return this.request('/announcements/unread-count');
  },
  markAnnouncementRead(announcementId) {
    return this.request(`/announcements/${announcementId}/read`, { method: 'POST', body: {} });
  },
  setAnnouncementReaction(announcementId, reaction) {
    return this.request(`/announcements/${announcementId}/reaction`, { method: 'PUT', body: { reaction } });
  },
  removeAnnouncementReaction(announcementId) {
    return this.request(`/announcements/${announcementId}/reaction`, { method: 'DELETE' });
  },
  trackAnnouncementActionClick(announcementId) {
    return this.request(`/announcements/${announcementId}/action-click`, { method: 'POST', body: {} });
  },
};
