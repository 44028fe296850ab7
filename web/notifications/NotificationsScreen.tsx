// The notifications tab: inbox figures, the read filter, and the list with its one action each.
import { useState } from 'react';
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import type { NotificationRecord } from '../client';
import { ErrorNotice, formatDateTime, InfoTile, MutedText, SectionCard, sharedKeys, statusLabel, useClient, useSessionGate, useWebScreenTexts } from '../shell';
import { notificationsTexts } from '../shell/texts/screens/notificationsTexts';
import { notificationKeys } from './keys';
import { announcementOf, type ReadFilter } from './notificationRules';
import { notificationsQueryOptions } from './queries';
import './notifications.css';

const NOT_KNOWN = '—';

export interface NotificationsScreenProps {
  onOpenAnnouncement(announcementId: string): void;
}

function useMarkMutations() {
  const client = useClient();
  const queryClient = useQueryClient();
  const refresh = () =>
    Promise.all([notificationKeys.all(), sharedKeys.notificationsPreview()].map((queryKey) => queryClient.invalidateQueries({ queryKey })));
  const markOne = useMutation({
    mutationFn: (id: string) => client.markNotificationRead(id),
    onSuccess: refresh,
  });
  const markAll = useMutation({
    mutationFn: () => client.markAllNotificationsRead(),
    onSuccess: refresh,
  });
  return { markOne, markAll };
}

export function NotificationsScreen({ onOpenAnnouncement }: NotificationsScreenProps) {
  const client = useClient();
  const { cmsText: t } = useWebScreenTexts(notificationsTexts);
  const [filter, setFilter] = useState<ReadFilter>('unread');
  const list = useQuery(notificationsQueryOptions(client, filter, useSessionGate()));
  const { markOne, markAll } = useMarkMutations();
  const unreadCount = list.data?.unreadCount ?? 0;
  const items = list.data?.items ?? [];
  // A read that failed before any answer has nothing to count: the tiles say so instead of showing zeros.
  const counted = (value: number) => (list.isError && list.data === undefined ? NOT_KNOWN : value);

  return (
    <div className="notifications-screen">
      <div className="notifications-screen__side">
        <SectionCard title={t('web.notifications.inbox_status')}>
          <div className="notifications-tiles">
            <InfoTile label={t('web.notifications.unread')} value={counted(unreadCount)} />
            <InfoTile label={t('web.notifications.showing')} value={filter === 'unread' ? t('web.notifications.new') : t('web.notifications.all')} />
            <InfoTile label={t('web.notifications.loaded_items')} value={counted(items.length)} />
          </div>
          <button
            type="button"
            className="button button--primary notifications-mark-all"
            disabled={markAll.isPending || unreadCount === 0}
            onClick={() => markAll.mutate()}
          >
            {markAll.isPending ? t('web.notifications.marking') : t('web.notifications.mark_all_read')}
          </button>
          {markAll.isError && <ErrorNotice error={markAll.error} />}
        </SectionCard>
        <SectionCard title={t('web.notifications.filters')}>
          <div className="notifications-filters" role="group" aria-label={t('web.notifications.filters')}>
            {(['unread', 'all'] as const).map((value) => (
              <button
                key={value}
                type="button"
                aria-pressed={filter === value}
                className={filter === value ? 'button button--primary' : 'button button--secondary'}
                onClick={() => setFilter(value)}
              >
                {value === 'unread' ? t('web.notifications.new') : t('web.notifications.all')}
              </button>
            ))}
          </div>
        </SectionCard>
      </div>
      <SectionCard title={t('web.notifications.title')} className="notifications-screen__list">
        {list.isPending && <MutedText>{t('web.notifications.loading_notifications')}</MutedText>}
        {list.isError && <ErrorNotice error={list.error} onRetry={() => void list.refetch()} />}
        {list.isSuccess && items.length === 0 && <MutedText>{t('web.notifications.no_notifications_found')}</MutedText>}
        {items.length > 0 && (
          <ul className="notification-list">
            {items.map((item, index) => (
              <NotificationCard
                key={item.id ?? index}
                item={item}
                marking={markOne.isPending}
                onMark={(id) => markOne.mutate(id)}
                onOpenAnnouncement={onOpenAnnouncement}
              />
            ))}
          </ul>
        )}
        {markOne.isError && <ErrorNotice error={markOne.error} />}
      </SectionCard>
    </div>
  );
}

interface CardProps {
  item: NotificationRecord;
  marking: boolean;
  onMark(id: string): void;
  onOpenAnnouncement(id: string): void;
}

function NotificationCard({ item, marking, onMark, onOpenAnnouncement }: CardProps) {
  const { cmsText: t } = useWebScreenTexts(notificationsTexts);
  const unread = !item.readAt;
  const announcement = announcementOf(item);
  return (
    <li className={unread ? 'notification-card notification-card--unread' : 'notification-card'}>
      <div className="notification-card__head">
        <h3 className="notification-card__title" title={item.title}>
          {item.title}
        </h3>
        <span className={unread ? 'badge-pill badge-pill--strong' : 'badge-pill'}>
          {unread ? t('web.notifications.unread') : t('web.notifications.read')}
        </span>
      </div>
      {item.body && <p className="notification-card__body">{item.body}</p>}
      <div className="notification-card__tiles">
        <InfoTile label={t('web.notifications.created')} value={formatDateTime(item.createdAt)} />
        <InfoTile label={t('web.notifications.channel')} value={statusLabel(item.channel, 'Pending')} />
      </div>
      <div className="notification-card__action">
        {announcement ? (
          <button type="button" className="button button--primary" onClick={() => onOpenAnnouncement(announcement)}>
            {t('web.notifications.view_update')}
          </button>
        ) : unread ? (
          <button type="button" className="button button--secondary" disabled={marking} onClick={() => item.id && onMark(item.id)}>
            {marking ? t('web.notifications.marking') : t('web.notifications.mark_read')}
          </button>
        ) : (
          <p className="muted-text">
            {t('web.notifications.read_at')} {formatDateTime(item.readAt)}
          </p>
        )}
      </div>
    </li>
  );
}
