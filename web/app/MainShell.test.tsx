// @vitest-environment jsdom
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { QueryClient } from '@tanstack/react-query';
import { ApiError } from '../client/ApiError';
import type { MeResponse } from '../client';
import type { Services } from '../shell/services';
import { sharedKeys } from '../shell/sharedQueries';
import { FROZEN_ACCOUNT_MESSAGE } from '../shell/frozen';
import { createFakeClient } from '../test-support/fakeClient';
import { createTestQueryClient } from '../test-support/queryClient';
import { Providers } from './Providers';
import { MainShell } from './MainShell';
import { startSessionRestore } from './startedRestore';
import { defaultFrameLayers, type AppLockLayerProps, type FrameLayers } from './frameLayers';

const USER = { id: 'u1', status: 'active', username: 'ada', displayNickname: 'Ada L.' };

interface FakeOptions {
  token?: string | null;
  me?: Array<MeResponse | Error>;
  cms?: Array<{ key: string; content: string }>;
  unreadCount?: number;
  refreshGivesToken?: boolean;
  refreshError?: Error;
  refreshToken?: string | null;
}

function fakeServices(options: FakeOptions = {}) {
  let token = options.token === undefined ? 'access-1' : options.token;
  const meAnswers = [...(options.me ?? [{ user: USER }])];
  const calls: string[] = [];
  const services = {
    client: createFakeClient({
      me: vi.fn(async (): Promise<MeResponse> => {
        calls.push('me');
        const next = meAnswers.length > 1 ? meAnswers.shift() : meAnswers[0];
        if (next instanceof Error) throw next;
        return next ?? {};
      }),
      dashboard: vi.fn(async () => {
        calls.push('dashboard');
        return { profile: { nickname: '' }, premium: {} };
      }),
      notifications: vi.fn(async () => ({ unreadCount: options.unreadCount ?? 0, items: [] })),
      preferences: vi.fn(async () => ({ preferredTapMode: 'free' })),
      maintenanceStatus: vi.fn(async () => ({ enabled: false })),
      publicCmsEntries: vi.fn(async () => options.cms ?? []),
      logout: vi.fn(async (): Promise<unknown> => {
        calls.push('logout');
        return {};
      }),
      refreshSession: vi.fn(async () => {
        calls.push('refresh');
        if (options.refreshError) throw options.refreshError;
        if (!options.refreshGivesToken) throw new ApiError(401, 'Your session has expired. Please log in again.');
        token = 'access-2';
        return { message: 'Token refreshed successfully.' as const, accessToken: token };
      }),
    }),
    tokenStore: {
      getAccessToken: vi.fn(async () => token),
      getRefreshToken: vi.fn(async () => options.refreshToken ?? null),
      setTokens: vi.fn(async () => undefined),
      clearTokens: vi.fn(async () => {
        calls.push('clearTokens');
        token = null;
      }),
    },
    unlockTokenStore: {
      getUnlockToken: vi.fn(async () => null),
      setUnlockToken: vi.fn(async () => undefined),
      clearUnlockToken: vi.fn(async () => {
        calls.push('clearUnlockToken');
      }),
    },
    replaceRoute: vi.fn((path: string) => {
      calls.push(`route:${path}`);
    }),
  } satisfies Services;
  return { services, calls };
}

function renderShell(services: Services, layers: FrameLayers = defaultFrameLayers) {
  const queryClient = createTestQueryClient();
  render(
    <Providers services={services} queryClient={queryClient}>
      <MainShell layers={layers} />
    </Providers>,
  );
  return queryClient;
}

beforeEach(() => {
  window.localStorage.clear();
  // Start on a tab without a screen of its own, so only the frame is under test.
  window.localStorage.setItem('ravelbloom-web-active-tab', 'help');
  window.history.replaceState(null, '', '/');
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

// Signed-in data left in the cache (components still mounted may re-add empty,
// disabled entries after the cache was emptied).
function signedInData(queryClient: QueryClient) {
  return queryClient
    .getQueryCache()
    .getAll()
    .filter((query) => String(query.queryKey[0]).startsWith('web-') && query.state.data !== undefined)
    .map((query) => query.queryKey);
}

// The app lock layer renders each time the frame does (its children are new), so it counts frame renders.
function countingLayers() {
  const counter = { frame: 0 };
  const PassLock = defaultFrameLayers.AppLock;
  const layers: FrameLayers = {
    ...defaultFrameLayers,
    AppLock: (props: AppLockLayerProps) => {
      counter.frame += 1;
      return <PassLock {...props} />;
    },
  };
  return { layers, counter };
}

const sidebar = () => within(screen.getByRole('navigation', { name: 'Main' }));

describe('session restore', () => {
  it('refreshes when no access token is held and opens the frame without visiting the sign-in page', async () => {
    const { services, calls } = fakeServices({ token: null, refreshGivesToken: true });
    renderShell(services);
    expect(await screen.findByText('Ada L.')).toBeInTheDocument();
    expect(calls.slice(0, 2)).toEqual(['refresh', 'me']);
    expect(services.replaceRoute).not.toHaveBeenCalled();
  });

  it.each([
    ['#/Community?x=1', '/updates'],
    ['#tap', '/login'],
  ])('on failure with hash %s clears both stores and goes to %s', async (hash, route) => {
    window.history.replaceState(null, '', `/${hash}`);
    const { services, calls } = fakeServices({ token: null });
    renderShell(services);
    await waitFor(() => expect(services.replaceRoute).toHaveBeenCalledWith(route));
    expect(calls).toEqual(expect.arrayContaining(['clearTokens', 'clearUnlockToken']));
    expect(calls.indexOf(`route:${route}`)).toBeGreaterThan(calls.indexOf('clearTokens'));
    expect(screen.getByText('Redirecting to login...')).toBeInTheDocument();
    expect(console.warn).toHaveBeenCalledWith('Session restore failed:', expect.anything());
  });

  it('takes over the restore the page started before it loaded, once; a later mount restores for itself', async () => {
    const { services } = fakeServices();
    await startSessionRestore({ ...services, hash: '' });
    renderShell(services);
    expect(await screen.findByText('Ada L.')).toBeInTheDocument();
    expect(services.tokenStore.getAccessToken).toHaveBeenCalledTimes(1);

    cleanup();
    renderShell(services);
    expect(await screen.findByText('Ada L.')).toBeInTheDocument();
    expect(services.tokenStore.getAccessToken).toHaveBeenCalledTimes(2);
  });

  it('treats a me call the service refuses like a missing session', async () => {
    const { services } = fakeServices({ me: [new ApiError(401, 'Your session has expired. Please log in again.')] });
    renderShell(services);
    await waitFor(() => expect(services.replaceRoute).toHaveBeenCalledWith('/login'));
    expect(services.tokenStore.clearTokens).toHaveBeenCalled();
  });

  it.each<[string, string | null, 'waits' | 'goes on']>([
    ['a stored refresh token', 'refresh-1', 'waits'],
    ['no stored token at all', null, 'goes on'],
  ])('with no access token, %s and the service out of reach: %s', async (_name, refreshToken, outcome) => {
    window.history.replaceState(null, '', '/#help');
    const unreachable = new ApiError(0, "Ravelbloom can't be reached. Check your connection and try again.", { code: 'network_unreachable' });
    const { services, calls } = fakeServices({ token: null, refreshToken, refreshError: unreachable });
    renderShell(services);
    if (outcome === 'waits') {
      expect(await screen.findByRole('button', { name: 'Try again' })).toBeInTheDocument();
      expect(services.replaceRoute).not.toHaveBeenCalled();
    } else {
      // Nothing to keep: the visitor goes to the page the hash names, and nothing is cleared.
      await waitFor(() => expect(services.replaceRoute).toHaveBeenCalledWith('/help'));
    }
    expect(calls).not.toContain('clearTokens');
    expect(calls).not.toContain('clearUnlockToken');
  });

  it('keeps the stored session while the service cannot be reached, says so, and signs in once it answers', async () => {
    const unreachable = new ApiError(0, "Ravelbloom can't be reached. Check your connection and try again.", { code: 'network_unreachable' });
    const busy = new ApiError(503, 'Ravelbloom is temporarily under maintenance. New transactions and account changes are unavailable.', { code: 'maintenance_mode' });
    const { services, calls } = fakeServices({ me: [unreachable, busy, { user: USER }] });
    renderShell(services);
    expect(await screen.findByText("Ravelbloom can't be reached. Check your connection; we'll keep trying.")).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Loading' })).toBeInTheDocument();
    // "Try again" asks at once; the service is still busy, and the card says what it answered.
    await userEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(await screen.findByText(busy.message)).toBeInTheDocument();
    // Bringing the window back asks again, and this time the user is in, without signing in.
    fireEvent.focus(window);
    expect(await screen.findByText('Ada L.')).toBeInTheDocument();
    // Three restore attempts, then the signed-in shell's own session checks.
    expect(calls.filter((call) => call === 'me').length).toBeGreaterThanOrEqual(3);
    expect(calls).not.toContain('clearTokens');
    expect(calls).not.toContain('clearUnlockToken');
    expect(services.replaceRoute).not.toHaveBeenCalled();
  });
});

describe('signed-in frame', () => {
  it('shows the sixteen tabs, a store label override and the page header of the stored tab', async () => {
    window.localStorage.setItem('ravelbloom-web-active-tab', 'history');
    const { services } = fakeServices({ cms: [{ key: 'web.nav.tap', content: 'Tippen' }] });
    renderShell(services);
    await screen.findByText('Ada L.');
    await waitFor(() => expect(sidebar().getByRole('button', { name: 'Tippen' })).toBeInTheDocument());
    expect(sidebar().getAllByRole('button')).toHaveLength(16);
    expect(screen.getByRole('heading', { level: 1, name: 'Activity' })).toBeInTheDocument();
    expect(screen.getByText('Review rewards, spending, packages, boosts, and withdrawals.')).toBeInTheDocument();
  });

  it('switches tabs by writing the hash and the stored tab without a new history entry', async () => {
    const { services } = fakeServices();
    renderShell(services);
    await screen.findByText('Ada L.');
    const before = window.history.length;
    await userEvent.click(sidebar().getByRole('button', { name: 'Packages' }));
    expect(window.location.hash).toBe('#packages');
    expect(window.localStorage.getItem('ravelbloom-web-active-tab')).toBe('packages');
    expect(window.history.length).toBe(before);
    expect(screen.getByRole('heading', { level: 1, name: 'Packages' })).toBeInTheDocument();
    expect(screen.getByText('Buy investment packages and track premium earning capacity.')).toBeInTheDocument();
    await userEvent.click(sidebar().getByRole('button', { name: 'Community' }));
    expect(screen.queryByRole('heading', { level: 1 })).not.toBeInTheDocument();
  });

  it('shows "99+" for more than 99 unread notifications', async () => {
    const { services } = fakeServices({ unreadCount: 100 });
    renderShell(services);
    expect(await screen.findByTestId('unread-badge')).toHaveTextContent('99+');
  });

  it('shows the frozen banner while the user is frozen and provides the flag', async () => {
    const { services } = fakeServices({ me: [{ user: { ...USER, status: 'frozen' } }] });
    renderShell(services);
    expect(await screen.findByText(FROZEN_ACCOUNT_MESSAGE)).toBeInTheDocument();
  });
});

describe('frame for assistive technology and the keyboard', () => {
  it('has one main landmark holding the content and one banner, the header', async () => {
    const { services } = fakeServices();
    renderShell(services);
    await screen.findByText('Ada L.');
    const [main] = screen.getAllByRole('main');
    expect(screen.getAllByRole('main')).toHaveLength(1);
    // The page header's title (the help content, once it shows, has its own "Help" heading too).
    expect(within(main).getAllByRole('heading', { level: 1, name: 'Help' })[0]).toBeInTheDocument();
    // jsdom gives every <header> the banner role; browsers only to those outside main and sectioning elements.
    const banners = [...document.querySelectorAll('header, [role="banner"]')].filter(
      (el) => el.getAttribute('role') === 'banner' || !el.closest('main, article, aside, nav, section'),
    );
    expect(banners).toHaveLength(1);
    expect(within(banners[0] as HTMLElement).getByText('Welcome back,')).toBeInTheDocument();
  });

  it.each([
    [0, 'Notifications'],
    [3, 'Notifications, 3 unread'],
    [100, 'Notifications, 99+ unread'],
  ])('with %i unread the bell is named %j', async (unreadCount, name) => {
    const { services } = fakeServices({ unreadCount });
    renderShell(services);
    await screen.findByText('Ada L.');
    const header = document.querySelector<HTMLElement>('.shell-header')!;
    const bell = await within(header).findByRole('button', { name });
    // Whatever the badge shows is part of the name.
    expect(name).toContain(bell.textContent);
  });

  it("names the brand button with its visible words first, then what it does", async () => {
    const { services } = fakeServices();
    renderShell(services);
    await screen.findByText('Ada L.');
    const brand = screen.getByRole('button', { name: 'Ravelbloom Tap to Earn: Go to Ravelbloom dashboard' });
    // The words as the page holds them (block spans side by side need a space between them).
    expect(brand.textContent).toBe('Ravelbloom Tap to Earn');
    expect(brand.getAttribute('aria-label')!.startsWith(brand.textContent!)).toBe(true);
  });

  it('reaches the skip link with the first Tab; it moves focus to the content without touching the hash', async () => {
    const { services } = fakeServices();
    renderShell(services);
    await screen.findByText('Ada L.');
    const user = userEvent.setup();
    const hash = window.location.hash;
    await user.tab();
    expect(document.activeElement).toBe(screen.getByRole('link', { name: 'Skip to content' }));
    await user.keyboard('{Enter}');
    const main = screen.getByRole('main');
    expect(document.activeElement).toBe(main);
    expect(window.location.hash).toBe(hash);
    await user.tab();
    expect(main.contains(document.activeElement) && document.activeElement !== main).toBe(true);
  });
});

describe('session poll', () => {
  const frozen403 = new ApiError(403, FROZEN_ACCOUNT_MESSAGE, { code: 'account_frozen' });
  it.each<[string, boolean, Error]>([
    ['401', true, new ApiError(401, 'Your session has expired. Please log in again.')],
    ['banned 403', true, new ApiError(403, 'This account is banned.', { code: 'account_banned' })],
    ['frozen 403', false, frozen403],
    ['time-out', false, new ApiError(408, 'The request took too long.', { code: 'request_timeout' })],
    ['5xx', false, new ApiError(502, 'Something went wrong. Please try again later.')],
  ])('after a %s, signed out by force: %s', async (_name, signsOut, error) => {
    window.localStorage.setItem('ravelbloom-web-active-tab', 'tasks');
    const { services } = fakeServices({ me: [{ user: USER }, error] });
    const queryClient = renderShell(services);
    await screen.findByText('Ada L.');
    await waitFor(() => expect(services.client.me).toHaveBeenCalledTimes(2));
    if (signsOut) {
      await waitFor(() => expect(services.replaceRoute).toHaveBeenCalledWith('/login'));
      expect(services.replaceRoute).toHaveBeenCalledWith('/login');
      expect(services.tokenStore.clearTokens).toHaveBeenCalled();
      expect(services.unlockTokenStore.clearUnlockToken).toHaveBeenCalled();
      expect(services.client.logout).not.toHaveBeenCalled();
      expect(signedInData(queryClient)).toEqual([]);
      // A forced sign-out keeps the stored tab.
      expect(window.localStorage.getItem('ravelbloom-web-active-tab')).toBe('tasks');
    } else {
      // The failed poll has been taken in: its query settled with the failure, nothing fetching.
      await waitFor(() => expect(queryClient.getQueryState(sharedKeys.sessionStatus())?.status).toBe('error'));
      await waitFor(() => expect(queryClient.isFetching()).toBe(0));
      expect(services.replaceRoute).not.toHaveBeenCalled();
      expect(services.tokenStore.clearTokens).not.toHaveBeenCalled();
      expect(screen.getByText('Ada L.')).toBeInTheDocument();
    }
  });

  it('re-renders nothing of the frame for a poll that changes nothing, and shows a changed user', async () => {
    const renamed = { ...USER, displayNickname: 'Ada B.' };
    const { services } = fakeServices({ me: [{ user: USER }, { user: USER }, { user: USER }, { user: renamed }] });
    const { layers, counter } = countingLayers();
    const queryClient = renderShell(services, layers);
    await screen.findByText('Ada L.');
    await waitFor(() => expect(services.client.me).toHaveBeenCalledTimes(2));
    // Settled: nothing fetching, so every render the answers cause has happened.
    const settle = () => waitFor(() => expect(queryClient.isFetching()).toBe(0));
    await settle();
    const frameRenders = counter.frame;

    await act(() => queryClient.refetchQueries({ queryKey: sharedKeys.sessionStatus() }));
    await settle();
    expect(services.client.me).toHaveBeenCalledTimes(3);
    expect(counter.frame).toBe(frameRenders);

    await act(() => queryClient.refetchQueries({ queryKey: sharedKeys.sessionStatus() }));
    expect(await screen.findByText('Ada B.')).toBeInTheDocument();
  });
});

describe('sign-out', () => {
  it('tells the service, clears the session and stored choices, and lands on /login', async () => {
    window.history.replaceState(null, '', '/?from=mail#dashboard');
    window.localStorage.setItem('ravelbloom-web-earning-mode', 'premium');
    window.localStorage.setItem('theme', 'light');
    const { services, calls } = fakeServices();
    const queryClient = renderShell(services);
    await screen.findByText('Ada L.');
    await userEvent.click(screen.getByRole('button', { name: 'Logout' }));
    await waitFor(() => expect(services.replaceRoute).toHaveBeenCalledWith('/login'));
    // Nothing is fetched once the session has ended, also not by the mounted dashboard tab.
    await waitFor(() => expect(queryClient.isFetching()).toBe(0));
    expect(calls.slice(calls.indexOf('logout'))).toEqual(['logout', 'clearUnlockToken', 'clearTokens', 'route:/login']);
    expect(window.localStorage.getItem('ravelbloom-web-active-tab')).toBeNull();
    expect(window.localStorage.getItem('ravelbloom-web-earning-mode')).toBeNull();
    expect(window.localStorage.getItem('theme')).toBe('light');
    expect(window.location.search).toBe('');
    expect(window.location.hash).toBe('');
    expect(signedInData(queryClient)).toEqual([]);
  });

  it('still ends on /login when the service and the token store fail', async () => {
    const { services } = fakeServices();
    services.client.logout.mockRejectedValueOnce(new TypeError('Failed to fetch'));
    services.tokenStore.clearTokens.mockRejectedValueOnce(new Error('vault locked'));
    renderShell(services);
    await screen.findByText('Ada L.');
    await userEvent.click(screen.getByRole('button', { name: 'Logout' }));
    await waitFor(() => expect(services.replaceRoute).toHaveBeenCalledWith('/login'));
    expect(console.warn).toHaveBeenCalledWith('Server logout failed:', expect.any(TypeError));
    expect(console.warn).toHaveBeenCalledWith('Web token cleanup failed:', expect.any(Error));
  });
});

describe('tap presses in the frame', () => {
  // The tap screen's code loads on demand; load it once here, so a busy machine's
  // first import does not eat into the test's own time.
  beforeAll(async () => {
    await import('../earning');
  }, 60_000);

  // A service that starts free sessions and counts what its batches confirm.
  function tapServices() {
    const { services } = fakeServices();
    let used = 0;
    const batches: Array<{ sessionId: string; rawTapCount: number }> = [];
    const client = Object.assign(services.client, {
      dashboard: vi.fn(async () => ({
        profile: { nickname: '' },
        freeMode: { isEnabled: true, dailyHits: '500', remainingDailyHits: String(500 - used) },
        premium: { remainingDailyHits: '0', remainingTotalHits: '0' },
        activeBoosts: [],
      })),
      startTapSession: vi.fn(async (body: { mode: string }) => ({ id: 'tap_1', mode: body.mode })),
      submitTapBatch: vi.fn(async (sessionId: string, body: { rawTapCount: number }) => {
        batches.push({ sessionId, rawTapCount: body.rawTapCount });
        used += body.rawTapCount;
        return { packageCompleted: false };
      }),
      updatePreferences: vi.fn(async () => ({})),
      paymentIntents: vi.fn(async () => []),
      withdrawalEligibility: vi.fn(async () => ({})),
    });
    return { services: { ...services, client }, batches };
  }

  const press = () =>
    fireEvent.pointerDown(screen.getByTestId('tap-button'), { isPrimary: true, pointerType: 'mouse', clientX: 10, clientY: 10 });

  it('counts presses on the tap screen without rendering the frame again, and sends every tap', async () => {
    window.localStorage.setItem('ravelbloom-web-active-tab', 'tap');
    const { services, batches } = tapServices();
    const { layers, counter } = countingLayers();
    renderShell(services, layers);
    // The tap screen's code loads on demand the first time the tab shows.
    await waitFor(() => expect(screen.getByTestId('tap-button')).toBeEnabled(), { timeout: 15_000 });
    const frameRenders = counter.frame;
    for (let i = 0; i < 5; i++) press();
    expect(screen.getByTestId('tap-remaining')).toHaveTextContent('495');
    expect(screen.getByTestId('tap-pending')).toHaveTextContent('+5 pending');
    expect(counter.frame).toBe(frameRenders);

    // A tab switch and back keeps the counted taps: they live in the frame, not in the screen.
    // Plain clicks, so the switch is over well within the batch's 800 ms even on a busy machine.
    fireEvent.click(sidebar().getByRole('button', { name: 'Help' }));
    expect(screen.queryByTestId('tap-button')).toBeNull();
    fireEvent.click(sidebar().getByRole('button', { name: 'Tap to Earn' }));
    expect(screen.getByTestId('tap-pending')).toHaveTextContent('+5 pending');
    // Every figure the counter shows from here on, so a moment of an old count would show.
    const shown: string[] = [];
    const remaining = screen.getByTestId('tap-remaining');
    const observer = new MutationObserver((records) => {
      for (const record of records) {
        if (record.type === 'characterData') shown.push(record.oldValue ?? '');
        else record.removedNodes.forEach((node) => shown.push(node.textContent ?? ''));
      }
    });
    observer.observe(remaining, { subtree: true, characterData: true, characterDataOldValue: true, childList: true });
    press();
    expect(remaining).toHaveTextContent('494');

    await waitFor(() => expect(screen.queryByTestId('tap-pending')).toBeNull(), { timeout: 4000 });
    observer.disconnect();
    expect(batches).toEqual([{ sessionId: 'tap_1', rawTapCount: 6 }]);
    expect(remaining).toHaveTextContent('494');
    // Confirmed taps stay counted until the refreshed dashboard counts them: the figure never goes back up.
    expect(shown).toEqual(['495']);
  }, 30_000); // loads the tap screen's code on demand first
});
