// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { Profiler } from 'react';
import { act, cleanup, render, screen } from '@testing-library/react';
import { QueryClient, QueryClientProvider, focusManager } from '@tanstack/react-query';
import { ServicesProvider } from '../services';
import type { FakeClientMethods } from '../../test-support/fakeClient';
import { createTestServices } from '../../test-support/services';
import { MaintenanceBanner } from './MaintenanceBanner';
import { SessionKeepAlive } from './SessionKeepAlive';
import { ResumeRefresher } from './ResumeRefresher';
import { linkTargetForClick } from './DesktopLinkNavigation';
import { documentLinkForClick } from './DocumentLinkDialogs';

let visibility: DocumentVisibilityState = 'visible';

function setVisibility(next: DocumentVisibilityState) {
  visibility = next;
  document.dispatchEvent(new Event('visibilitychange'));
}

function services(overrides: FakeClientMethods = {}, token: string | null = 'tok') {
  return createTestServices(
    { me: vi.fn(async () => ({ user: {} })), maintenanceStatus: vi.fn(async () => ({ enabled: false })), ...overrides },
    { accessToken: token },
  );
}

async function flush() {
  await act(async () => {
    for (let i = 0; i < 5; i += 1) await Promise.resolve();
  });
}

beforeEach(() => {
  visibility = 'visible';
  vi.spyOn(document, 'visibilityState', 'get').mockImplementation(() => visibility);
  vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'setTimeout', 'clearTimeout', 'Date'] });
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('MaintenanceBanner', () => {
  it('shows the message while enabled, keeps it through failures and skips polls while hidden', async () => {
    const maintenanceStatus = vi
      .fn()
      .mockResolvedValueOnce({ enabled: true, message: 'Back at 10:00' })
      .mockRejectedValueOnce(new Error('down'))
      .mockResolvedValue({ enabled: false });
    render(
      <ServicesProvider services={services({ maintenanceStatus })}>
        <MaintenanceBanner />
      </ServicesProvider>,
    );
    await flush();
    expect(screen.getByRole('status')).toHaveTextContent('Back at 10:00');
    // The strip keeps its space at the top of the window while shown, and gives it back after.
    const inset = () => document.documentElement.style.getPropertyValue('--top-strip-inset');
    expect(inset()).toMatch(/^\d+px$/);
    await act(async () => vi.advanceTimersByTime(30_000));
    await flush();
    expect(screen.getByRole('status')).toHaveTextContent('Back at 10:00');
    expect(maintenanceStatus).toHaveBeenCalledTimes(2);
    setVisibility('hidden');
    await act(async () => vi.advanceTimersByTime(90_000));
    expect(maintenanceStatus).toHaveBeenCalledTimes(2);
    setVisibility('visible');
    await flush();
    expect(maintenanceStatus).toHaveBeenCalledTimes(3);
    expect(screen.queryByRole('status')).not.toBeInTheDocument();
    expect(inset()).toBe('');
  });

  it('renders nothing again for polls whose answer is unchanged, shown or not', async () => {
    const maintenanceStatus = vi
      .fn()
      .mockResolvedValueOnce({ enabled: false })
      .mockResolvedValueOnce({ enabled: false, message: '' })
      .mockResolvedValueOnce({ enabled: true, message: 'Back at 10:00' })
      .mockResolvedValue({ enabled: true, message: 'Back at 10:00' });
    let commits = 0;
    const nextPoll = async () => {
      await act(async () => vi.advanceTimersByTime(30_000));
      await flush();
    };
    render(
      <ServicesProvider services={services({ maintenanceStatus })}>
        <Profiler id="banner" onRender={() => (commits += 1)}>
          <MaintenanceBanner />
        </Profiler>
      </ServicesProvider>,
    );
    await flush();
    const afterFirst = commits;
    await nextPoll();
    expect(maintenanceStatus).toHaveBeenCalledTimes(2);
    expect(commits).toBe(afterFirst);

    await nextPoll();
    expect(screen.getByRole('status')).toHaveTextContent('Back at 10:00');
    expect(commits).toBeGreaterThan(afterFirst);
    // React may render the component once more before it bails out of an equal
    // state; the polls after that commit nothing.
    await nextPoll();
    const settled = commits;
    await nextPoll();
    expect(maintenanceStatus).toHaveBeenCalledTimes(5);
    expect(commits).toBe(settled);
  });
});

describe('SessionKeepAlive', () => {
  it('calls me every minute while visible and signed in, and never while hidden', async () => {
    const shell = services();
    render(
      <ServicesProvider services={shell}>
        <SessionKeepAlive />
      </ServicesProvider>,
    );
    await act(async () => vi.advanceTimersByTime(60_000));
    await flush();
    expect(shell.client.me).toHaveBeenCalledTimes(1);
    setVisibility('hidden');
    await act(async () => vi.advanceTimersByTime(180_000));
    await flush();
    expect(shell.client.me).toHaveBeenCalledTimes(1);
  });

  it('skips the call without an access token', async () => {
    const shell = services({}, null);
    render(
      <ServicesProvider services={shell}>
        <SessionKeepAlive />
      </ServicesProvider>,
    );
    await act(async () => vi.advanceTimersByTime(120_000));
    await flush();
    expect(shell.tokenStore.getAccessToken).toHaveBeenCalled();
    expect(shell.client.me).not.toHaveBeenCalled();
  });
});

describe('ResumeRefresher', () => {
  it('lets the cache focus follow the document visibility and cancels queries when hidden', async () => {
    const queryClient = new QueryClient();
    const cancel = vi.spyOn(queryClient, 'cancelQueries');
    render(
      <QueryClientProvider client={queryClient}>
        <ResumeRefresher />
      </QueryClientProvider>,
    );
    expect(focusManager.isFocused()).toBe(true);
    setVisibility('hidden');
    expect(focusManager.isFocused()).toBe(false);
    expect(cancel).toHaveBeenCalled();
    setVisibility('visible');
    expect(focusManager.isFocused()).toBe(true);
  });
});

describe('desktop link clicks', () => {
  const location = new URL('http://app.test/settings?x=1') as unknown as Location;

  function click(html: string, init: MouseEventInit = {}) {
    document.body.innerHTML = html;
    const target = document.querySelector('[data-click]') as Element;
    const event = new MouseEvent('click', { bubbles: true, cancelable: true, button: 0, ...init });
    Object.defineProperty(event, 'target', { value: target });
    return linkTargetForClick(event, location);
  }

  it.each<[string, string, MouseEventInit, string | null]>([
    ['another path', '<a href="/login"><span data-click>go</span></a>', {}, 'http://app.test/login'],
    ['same path, other query', '<a data-click href="/settings?x=2">go</a>', {}, 'http://app.test/settings?x=2'],
    ['hash only', '<a data-click href="#tap">go</a>', {}, null],
    ['same path and query', '<a data-click href="/settings?x=1#a">go</a>', {}, null],
    ['other origin', '<a data-click href="https://example.org/">go</a>', {}, null],
    ['new window', '<a data-click href="/login" target="_blank">go</a>', {}, null],
    ['explicit _self', '<a data-click href="/login" target="_self">go</a>', {}, 'http://app.test/login'],
    ['download', '<a data-click href="/file" download>go</a>', {}, null],
    ['modifier key', '<a data-click href="/login">go</a>', { ctrlKey: true }, null],
    ['middle button', '<a data-click href="/login">go</a>', { button: 1 }, null],
    ['not a link', '<span data-click>go</span>', {}, null],
  ])('%s', (_name, html, init, expected) => {
    expect(click(html, init)).toBe(expected);
  });
});

describe('new-window clicks on a UI document link', () => {
  const location = new URL('ravelbloom-ui://app/register') as unknown as Location;

  function click(html: string, init: MouseEventInit = {}, prevented = false) {
    document.body.innerHTML = html;
    const target = document.querySelector('[data-click]') as Element;
    const event = new MouseEvent('click', { bubbles: true, cancelable: true, button: 0, ...init });
    Object.defineProperty(event, 'target', { value: target });
    if (prevented) event.preventDefault();
    const link = documentLinkForClick(event, location);
    return link && { document: link.document, isTheLink: link.anchor === target.closest('a') };
  }

  it.each<[string, string, MouseEventInit, string | null]>([
    ['terms in a new window', '<a href="/terms" target="_blank" rel="noopener noreferrer"><span data-click>Terms</span></a>', {}, 'terms'],
    ['privacy in a new window', '<a data-click href="/privacy" target="_blank">Privacy</a>', {}, 'privacy'],
    ['help with Ctrl held', '<a data-click href="/help">Help</a>', { ctrlKey: true }, 'help'],
    ['about with Shift held', '<a data-click href="ravelbloom-ui://app/about?from=x#top">About</a>', { shiftKey: true }, 'about'],
    ['a document in the same window', '<a data-click href="/terms">Terms</a>', {}, null],
    ['another route in a new window', '<a data-click href="/login" target="_blank">Log in</a>', {}, null],
    ['a document path below a route', '<a data-click href="/terms/old" target="_blank">Terms</a>', {}, null],
    ['the website\'s terms', '<a data-click href="https://ravelbloom.example/terms" target="_blank">Terms</a>', {}, null],
    ['another scheme with the same path', '<a data-click href="other-ui://app/terms" target="_blank">Terms</a>', {}, null],
    ['Alt held', '<a data-click href="/terms" target="_blank">Terms</a>', { altKey: true }, null],
    ['Meta held', '<a data-click href="/terms" target="_blank">Terms</a>', { metaKey: true }, null],
    ['middle button', '<a data-click href="/terms" target="_blank">Terms</a>', { button: 1 }, null],
    ['a download', '<a data-click href="/terms" target="_blank" download>Terms</a>', {}, null],
    ['not a link', '<span data-click>Terms</span>', {}, null],
  ])('%s', (_name, html, init, expected) => {
    expect(click(html, init)).toEqual(expected && { document: expected, isTheLink: true });
  });

  it('leaves a click another handler already took', () => {
    expect(click('<a data-click href="/terms" target="_blank">Terms</a>', {}, true)).toBeNull();
  });
});
