// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { QueryClientProvider } from '@tanstack/react-query';
import { ApiError } from '../client/ApiError';
import { decodeAnnouncement, decodeAnnouncementsPage, decodePinnedAnnouncement, decodeReactionResult } from '../client';
import { resolveApiBaseUrl } from '../client/settings';
import { createTestQueryClient } from '../test-support/queryClient';
import { createTestServices, TestServices } from '../test-support/services';
import type { FakeClientMethods } from '../test-support/fakeClient';
import { communityKeys } from './keys';
import type { Post, PostPage } from './model';
import { OPEN_ANNOUNCEMENT_KEY } from './openAnnouncement';
import { UpdatesPanel } from './UpdatesPanel';

beforeEach(() => {
  localStorage.clear();
  // jsdom has no layout: scrolling and frames are no-ops here.
  Element.prototype.scrollTo = vi.fn();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const post = (id: string, fields: Record<string, unknown> = {}) => ({
  id,
  title: `Post ${id}`,
  content: `Content of ${id}.`,
  summary: '',
  importance: 'normal',
  isPinned: false,
  isRead: false,
  coverImageUrl: '',
  actionType: 'none',
  actionLabel: '',
  actionValue: '',
  reactionOptions: [],
  reactionCounts: {},
  viewerReaction: null,
  likeCount: 0,
  dislikeCount: 0,
  views: 1234,
  publishedAt: '2026-03-02T10:00:00Z',
  createdAt: '2026-03-02T10:00:00Z',
  ...fields,
});

const page = (items: unknown[], fields: Record<string, unknown> = {}) =>
  decodeAnnouncementsPage({ items, page: 1, pageSize: 12, pageCount: 1, ...fields });

function baseClient(items: unknown[], auth: boolean): FakeClientMethods {
  const common = {
    publicCmsEntries: vi.fn(async () => []),
    publicCommunityStats: vi.fn(async () => ({ usersTotal: 1500, onlineNow: 3, showOnlineNow: false })),
  };
  return auth
    ? {
        ...common,
        announcements: vi.fn(async () => page(items)),
        pinnedAnnouncement: vi.fn(async () => decodePinnedAnnouncement(null)),
        announcementUnreadCount: vi.fn(async () => ({ count: 4 })),
      }
    : {
        ...common,
        publicAnnouncements: vi.fn(async () => page(items)),
        publicPinnedAnnouncement: vi.fn(async () => decodePinnedAnnouncement(null)),
      };
}

function renderPanel(client: FakeClientMethods, props: { isAuthenticated?: boolean; openLink?: (url: string) => Promise<void> } = {}) {
  const queryClient = createTestQueryClient();
  const onNavigate = vi.fn();
  const services = createTestServices(client);
  render(
    <TestServices services={services}>
      <QueryClientProvider client={queryClient}>
        <UpdatesPanel isAuthenticated={props.isAuthenticated ?? true} onNavigate={onNavigate} openLink={props.openLink} />
      </QueryClientProvider>
    </TestServices>,
  );
  return { queryClient, onNavigate, client: services.client };
}

const card = async (id: string) => {
  await screen.findByText(`Post ${id}`);
  return document.querySelector(`[data-post-id="${id}"]`) as HTMLElement;
};

// Whole screens under a shared, busy machine: give each test room beyond the 5 s default.
describe('UpdatesPanel', { timeout: 20_000 }, () => {
  it('writes a reaction into every cached page and the opened post without reading them again', async () => {
    localStorage.setItem(OPEN_ANNOUNCEMENT_KEY, 'old');
    const client = {
      ...baseClient([post('p1')], true),
      announcement: vi.fn(async () => decodeAnnouncement(post('old', { isRead: true, publishedAt: '2026-01-01T10:00:00Z' }))),
      setAnnouncementReaction: vi.fn(async () =>
        decodeReactionResult({ announcementId: 'old', viewerReaction: 'love', reactionCounts: { love: 3 }, likeCount: 0, dislikeCount: 0 }),
      ),
      announcementUnreadCount: vi.fn(async () => ({ count: 4 })),
      notifications: vi.fn(),
    };
    const { queryClient } = renderPanel(client);
    // The same post also sits on a page read earlier.
    const olderPage: PostPage = { items: [{ ...(await import('./model')).toPost(decodeAnnouncement(post('old'))) }], page: 2, pageSize: 12, pageCount: 2 };
    queryClient.setQueryData(communityKeys.page('auth', 2), olderPage);

    const opened = await card('old');
    expect(within(opened).getByText('Content of old.')).toBeTruthy();
    expect(localStorage.getItem(OPEN_ANNOUNCEMENT_KEY)).toBeNull();
    fireEvent.click(within(opened).getByRole('button', { name: 'Love: 0' }));
    await within(opened).findByRole('button', { name: 'Love: 3', pressed: true });
    expect(client.setAnnouncementReaction).toHaveBeenCalledWith('old', 'love');
    expect(queryClient.getQueryData<PostPage>(communityKeys.page('auth', 2))?.items[0].reactionCounts).toEqual({ love: 3 });
    expect(queryClient.getQueryData<Post>(communityKeys.post('auth', 'old'))?.viewerReaction).toBe('love');
    expect(client.announcements).toHaveBeenCalledTimes(1);
    expect(client.announcement).toHaveBeenCalledTimes(1);
  });

  it('keeps the post to open when it cannot be fetched, and shows the session expiry as a log-in link', async () => {
    localStorage.setItem(OPEN_ANNOUNCEMENT_KEY, 'gone');
    const expired = new ApiError(401, 'Your session has expired. Please log in again.', { code: 'unauthorized' });
    const client = { ...baseClient([post('p1')], true), announcement: vi.fn(async () => Promise.reject(expired)) };
    renderPanel(client);
    const alert = await screen.findByRole('alert');
    expect(alert.textContent).toBe('Your session has expired. Please log in again.');
    expect(within(alert).getByRole('link', { name: 'Please log in again.' }).getAttribute('href')).toBe('/login');
    expect(localStorage.getItem(OPEN_ANNOUNCEMENT_KEY)).toBe('gone');
  });

  it('shows the figures, and a visitor gets log-in notices for reactions and in-app actions, sending nothing', async () => {
    const openLink = vi.fn(async () => undefined);
    const items = [
      post('p1', { summary: 'Short summary', actionType: 'boosts', actionLabel: 'See boosts', isRead: false }),
      post('p2', { summary: 'Another', actionType: 'external_url', actionLabel: 'Status page', actionValue: 'https://status.example/' }),
    ];
    renderPanel(baseClient(items, false), { isAuthenticated: false, openLink });
    const first = await card('p1');
    expect(screen.getByText('1.5K members')).toBeTruthy();
    expect(document.querySelector('.post-badge--new')).toBeNull();
    expect(screen.getByRole('link', { name: 'Log in' })).toBeTruthy();

    fireEvent.click(within(first).getByRole('button', { name: 'Like: 0' }));
    expect((await screen.findByRole('alert')).textContent).toBe('Please log in to react to Community posts.');
    fireEvent.click(within(first).getByRole('button', { name: 'Read Post' }));
    fireEvent.click(within(first).getByRole('button', { name: 'See boosts' }));
    expect((await screen.findByRole('alert')).textContent).toBe('Please log in to open this app section.');

    const second = await card('p2');
    fireEvent.click(within(second).getByRole('button', { name: 'Read Post' }));
    fireEvent.click(within(second).getByRole('button', { name: /Status page/ }));
    await waitFor(() => expect(openLink).toHaveBeenCalledWith('https://status.example/'));
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('records a signed-in click before opening, and opens nothing when recording fails', async () => {
    const openLink = vi.fn(async () => undefined);
    const items = [post('p1', { isRead: true, summary: 'S', actionType: 'external_url', actionLabel: 'Status page', actionValue: 'https://status.example/' })];
    let fail = false;
    const trackAnnouncementActionClick = vi.fn(async () => {
      if (fail) throw new Error('');
      return null;
    });
    renderPanel({ ...baseClient(items, true), trackAnnouncementActionClick }, { openLink });
    const first = await card('p1');
    fireEvent.click(within(first).getByRole('button', { name: 'Read Post' }));
    fireEvent.click(within(first).getByRole('button', { name: /Status page/ }));
    await waitFor(() => expect(openLink).toHaveBeenCalledTimes(1));
    expect(trackAnnouncementActionClick.mock.invocationCallOrder[0]).toBeLessThan(openLink.mock.invocationCallOrder[0]);

    fail = true;
    fireEvent.click(within(first).getByRole('button', { name: /Status page/ }));
    expect((await screen.findByRole('alert')).textContent).toBe('The update action could not be opened.');
    expect(openLink).toHaveBeenCalledTimes(1);
  });

  it('keeps the copied mark for 2000 ms after the latest copy', async () => {
    const writeText = vi.fn(async () => undefined);
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    renderPanel(baseClient([post('p1', { isRead: true })], true));
    const first = await card('p1');
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const copy = () => within(first).getByRole('button', { name: /Copy post text|Post copied/ });
    await act(async () => fireEvent.click(copy()));
    expect(copy().getAttribute('aria-label')).toBe('Post copied');
    await act(async () => vi.advanceTimersByTime(1500));
    await act(async () => fireEvent.click(copy()));
    await act(async () => vi.advanceTimersByTime(1900));
    expect(copy().getAttribute('aria-label')).toBe('Post copied');
    await act(async () => vi.advanceTimersByTime(100));
    expect(copy().getAttribute('aria-label')).toBe('Copy post text');
    expect(writeText).toHaveBeenCalledWith(expect.stringContaining('Post p1\n\nContent of p1.'));
  });

  it('plays a video cover from the API origin and loads an image cover as given', async () => {
    const items = [
      post('clip', { isRead: true, coverImageUrl: '/api/media/clip.mp4' }),
      post('photo', { isRead: true, coverImageUrl: '/api/media/photo.png' }),
    ];
    renderPanel(baseClient(items, true));
    const video = (await card('clip')).querySelector('video')!;
    expect(video.getAttribute('src')).toBe(`${resolveApiBaseUrl().replace(/\/api$/, '')}/api/media/clip.mp4`);
    expect(video.muted).toBe(true);
    expect(video.getAttribute('preload')).toBe('metadata');
    expect(within(await card('clip')).getByRole('slider', { name: 'Video playback position' }).hasAttribute('disabled')).toBe(true);
    expect((await card('photo')).querySelector('img[loading=lazy]')?.getAttribute('src')).toBe('/api/media/photo.png');
  });

  it('a cover loading after the reader has scrolled up leaves them where they are; at the bottom it keeps them there', async () => {
    const items = [post('photo', { isRead: true, coverImageUrl: 'https://cdn.example/photo.png' }), post('plain', { isRead: true })];
    renderPanel(baseClient(items, true));
    const image = (await card('photo')).querySelector('img[loading=lazy]')!;
    const area = screen.getByRole('region', { name: 'Community posts' });
    // jsdom has no layout: give the area a size and record where it is scrolled to.
    let top = 0;
    const writes: number[] = [];
    Object.defineProperty(area, 'scrollHeight', { configurable: true, get: () => 2000 });
    Object.defineProperty(area, 'clientHeight', { configurable: true, get: () => 500 });
    Object.defineProperty(area, 'scrollTop', {
      configurable: true,
      get: () => top,
      set: (value: number) => {
        top = Math.min(value, 1500);
        writes.push(value);
      },
    });
    // The settled list scrolls to the bottom after two frames and again 350 ms later.
    await waitFor(() => expect(writes.length).toBeGreaterThanOrEqual(2), { timeout: 2000 });
    const scrollBy = (to: number) => {
      top = to;
      fireEvent.scroll(area);
    };
    // [what the reader did, where the area is, whether the loaded cover scrolls it to the bottom]
    const cases: [string, number, boolean][] = [
      ['scrolled up to the cover', 300, false],
      ['one pixel short of the bottom', 1499, true],
      ['at the bottom', 1500, true],
    ];
    for (const [label, position, scrolls] of cases) {
      scrollBy(position);
      writes.length = 0;
      fireEvent.load(image);
      expect([label, writes.length > 0, top]).toEqual([label, scrolls, scrolls ? 1500 : position]);
    }
  });
});
