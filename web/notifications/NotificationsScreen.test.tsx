// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { QueryClientProvider } from '@tanstack/react-query';
import { ApiError } from '../client/ApiError';
import { decodeNotificationsPage } from '../client';
import { createTestQueryClient } from '../test-support/queryClient';
import { createTestServices, TestServices } from '../test-support/services';
import type { FakeClientMethods } from '../test-support/fakeClient';
import { announcementOf } from './notificationRules';
import { NotificationsScreen } from './NotificationsScreen';

afterEach(cleanup);

const note = (id: string, fields: Record<string, unknown> = {}) => ({
  id,
  title: `Title ${id}`,
  body: `Body ${id}`,
  readAt: null,
  createdAt: '2026-03-01T10:00:00Z',
  channel: 'system',
  announcementId: null,
  payloadJson: {},
  ...fields,
});

function renderScreen(client: FakeClientMethods) {
  const queryClient = createTestQueryClient();
  const onOpenAnnouncement = vi.fn();
  const services = createTestServices({ publicCmsEntries: vi.fn(async () => []), ...client });
  render(
    <TestServices services={services}>
      <QueryClientProvider client={queryClient}>
        <NotificationsScreen onOpenAnnouncement={onOpenAnnouncement} />
      </QueryClientProvider>
    </TestServices>,
  );
  return { queryClient, onOpenAnnouncement, services };
}

describe('announcementOf', () => {
  it.each([
    ['own id', { announcementId: 'a1', payloadJson: { announcementId: 'a2' } }, 'a1'],
    ['payload text id', { payloadJson: { announcementId: 'a2' } }, 'a2'],
    ['payload number id is ignored', { payloadJson: { announcementId: 7 } }, null],
    ['nothing', { payloadJson: {} }, null],
  ])('%s', (_case, fields, expected) => {
    const [decoded] = decodeNotificationsPage({ items: [note('n', fields)] }).items!;
    expect(announcementOf(decoded)).toBe(expected);
  });
});

describe('NotificationsScreen', { timeout: 20_000 }, () => {
  it('shows a failed read as its failure with Try again, not as zero counts, and recovers on it', async () => {
    const unreachable = new ApiError(0, "Ravelbloom can't be reached. Check your connection and try again.", { code: 'network_unreachable' });
    const notifications = vi
      .fn()
      .mockRejectedValueOnce(unreachable)
      .mockResolvedValue(decodeNotificationsPage({ items: [note('n1')], unreadCount: 3 }));
    renderScreen({ notifications });
    const alert = await screen.findByRole('alert');
    expect(alert).toHaveTextContent("Ravelbloom can't be reached. Check your connection and try again.");
    const tile = (label: string) => screen.getByText(label, { selector: '.muted-label' }).closest('.info-tile')?.textContent;
    expect(tile('Unread')).toBe('Unread—');
    expect(tile('Loaded Items')).toBe('Loaded Items—');
    fireEvent.click(within(alert).getByRole('button', { name: 'Try again' }));
    await screen.findByText('Title n1');
    expect(screen.queryByRole('alert')).toBeNull();
    expect(tile('Unread')).toBe('Unread3');
    expect(tile('Loaded Items')).toBe('Loaded Items1');
  });

  it('offers one action per notification: View Update, Mark Read, or the read time', async () => {
    const notifications = vi.fn(async () =>
      decodeNotificationsPage({
        items: [
          note('ann', { announcementId: 'post-1' }),
          note('ann-read', { payloadJson: { announcementId: 'post-2' }, readAt: '2026-03-02T10:00:00Z' }),
          note('plain'),
          note('done', { readAt: '2026-03-02T10:00:00Z' }),
        ],
        unreadCount: 7,
      }),
    );
    const { onOpenAnnouncement } = renderScreen({ notifications });
    const card = async (title: string) => (await screen.findByText(title)).closest('li') as HTMLElement;
    const ann = await card('Title ann');
    expect(within(ann).queryByRole('button', { name: 'Mark Read' })).toBeNull();
    fireEvent.click(within(ann).getByRole('button', { name: 'View Update' }));
    expect(onOpenAnnouncement).toHaveBeenCalledWith('post-1');
    fireEvent.click(within(await card('Title ann-read')).getByRole('button', { name: 'View Update' }));
    expect(onOpenAnnouncement).toHaveBeenLastCalledWith('post-2');
    expect(within(await card('Title plain')).getByRole('button', { name: 'Mark Read' })).toBeTruthy();
    expect(within(await card('Title done')).getByText(/^Read at:/)).toBeTruthy();
    // "Unread" comes from the service, "Loaded Items" counts what was loaded.
    expect(screen.getByText('Unread', { selector: '.muted-label' }).closest('.info-tile')?.textContent).toContain('7');
    expect(screen.getByText('Loaded Items').closest('.info-tile')?.textContent).toContain('4');
    expect(notifications).toHaveBeenCalledWith({ readStatus: 'unread', page: 1, pageSize: 50 });
  });

  it('disables Mark All Read with nothing unread, also under the All filter', async () => {
    const notifications = vi.fn(async () => decodeNotificationsPage({ items: [note('done', { readAt: '2026-03-02T10:00:00Z' })], unreadCount: 0 }));
    renderScreen({ notifications });
    const markAll = await screen.findByRole('button', { name: 'Mark All Read' });
    await screen.findByText('Title done');
    expect((markAll as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'All', pressed: false }));
    await waitFor(() => expect(notifications).toHaveBeenCalledWith({ readStatus: 'all', page: 1, pageSize: 50 }));
    expect((screen.getByRole('button', { name: 'Mark All Read' }) as HTMLButtonElement).disabled).toBe(true);
  });

  it('marks one read, then reads the list and the shell preview again', async () => {
    let unread = true;
    const notifications = vi.fn(async () => decodeNotificationsPage({ items: unread ? [note('plain')] : [], unreadCount: unread ? 1 : 0 }));
    const markNotificationRead = vi.fn(async () => {
      unread = false;
      return {};
    });
    const { queryClient } = renderScreen({ notifications, markNotificationRead });
    queryClient.setQueryData(['web-notifications-preview'], { unreadCount: 1 });
    fireEvent.click(await screen.findByRole('button', { name: 'Mark Read' }));
    await screen.findByText('No notifications found.');
    expect(markNotificationRead).toHaveBeenCalledWith('plain');
    expect(queryClient.getQueryState(['web-notifications-preview'])?.isInvalidated).toBe(true);
  });

  it('shows a failed mark under the list and keeps the notification', async () => {
    const notifications = vi.fn(async () => decodeNotificationsPage({ items: [note('plain')], unreadCount: 1 }));
    const markNotificationRead = vi.fn(async () => {
      throw new Error('The service is not available right now.');
    });
    renderScreen({ notifications, markNotificationRead });
    fireEvent.click(await screen.findByRole('button', { name: 'Mark Read' }));
    expect((await screen.findByRole('alert')).textContent).toBe('The service is not available right now.');
    expect(screen.getByText('Title plain')).toBeTruthy();
    expect(notifications).toHaveBeenCalledTimes(1);
  });
});
