// Which post a notification points to.
import type { NotificationRecord } from '../client';

/** The notification's own announcement id, else a text id in its payload; otherwise none. */
export function announcementOf(notification: Pick<NotificationRecord, 'announcementId' | 'payloadJson'>): string | null {
  return notification.announcementId || notification.payloadJson?.announcementId || null;
}

export type ReadFilter = 'unread' | 'all';
