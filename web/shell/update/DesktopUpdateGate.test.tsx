// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, removeFakeHost } from '../../test-support/fakeHost';
import { ServicesProvider, type Services } from '../services';
import { DesktopUpdateGate } from './DesktopUpdateGate';

type Entries = Record<string, string>;

function fakeServices(entries: () => Entries | Promise<Entries>) {
  const publicCmsEntries = vi.fn(async () => Object.entries(await entries()).map(([key, content]) => ({ key, content })));
  const services = { client: { publicCmsEntries }, tokenStore: {}, unlockTokenStore: {}, replaceRoute: vi.fn() };
  return { services: services as unknown as Services, publicCmsEntries };
}

const installBridge = installFakeHost;

function renderGate(services: Services) {
  const queryClient = new QueryClient();
  return render(
    <ServicesProvider services={services}>
      <QueryClientProvider client={queryClient}>
        <DesktopUpdateGate>
          <p>signed-in frame</p>
        </DesktopUpdateGate>
      </QueryClientProvider>
    </ServicesProvider>,
  );
}

/** Lets the host answer, the query run and the cache notify (several turns). */
async function settle(ms = 0) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
  for (let turn = 0; turn < 5; turn += 1) {
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1);
    });
  }
}

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  removeFakeHost();
});

describe('DesktopUpdateGate', () => {
  it('in a plain browser shows its children at once and fetches nothing', () => {
    const { services, publicCmsEntries } = fakeServices(() => ({ 'desktop.update.latest_version': '9.0.0' }));
    renderGate(services);
    expect(screen.getByText('signed-in frame')).toBeInTheDocument();
    expect(publicCmsEntries).not.toHaveBeenCalled();
  });

  it('blocks on a newer minor version and opens the HTTPS link through the host', async () => {
    const invoke = installBridge({ app_version: () => '4.0.0', opener_open_url: () => null });
    const { services, publicCmsEntries } = fakeServices(() => ({
      'desktop.update.latest_version': ' 4.1.0 ',
      'desktop.update.url': 'https://downloads.example/Ravelbloom Setup.exe',
      'desktop.update.force.title': '   ',
    }));
    renderGate(services);
    expect(screen.getByText('Loading Ravelbloom...')).toBeInTheDocument();
    await settle();

    expect(publicCmsEntries).toHaveBeenCalledWith({
      locale: 'en',
      keys: [
        'desktop.update.latest_version',
        'desktop.update.url',
        'desktop.update.force.title',
        'desktop.update.force.body',
        'desktop.update.force.button',
        'desktop.update.toast.message',
      ],
    });
    expect(screen.queryByText('signed-in frame')).toBeNull();
    expect(screen.getByRole('heading', { name: 'New version available' })).toBeInTheDocument();
    expect(screen.getByText('Current version: 4.0.0 · Latest version: 4.1.0')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Update now' }));
    await settle();
    expect(invoke).toHaveBeenCalledWith('opener_open_url', { url: 'https://downloads.example/Ravelbloom%20Setup.exe' });
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it.each([
    ['http://downloads.example/setup.exe', 'Update link must be an HTTPS URL.', false],
    ['not a url', 'Invalid URL', false],
    ['https://downloads.example/setup.exe', 'Opener refused the URL', true],
  ])('shows the link error for %s and keeps the blocking screen', async (url, message, opened) => {
    const invoke = installBridge({
      app_version: () => '4.0.0',
      opener_open_url: () => {
        throw 'Opener refused the URL';
      },
    });
    const { services } = fakeServices(() => ({ 'desktop.update.latest_version': '5.0.0', 'desktop.update.url': url }));
    renderGate(services);
    await settle();
    fireEvent.click(screen.getByRole('button', { name: 'Update now' }));
    await settle();
    expect(screen.getByRole('alert')).toHaveTextContent(message);
    expect(screen.getByRole('heading', { name: 'New version available' })).toBeInTheDocument();
    expect(invoke.mock.calls.some(([operation]) => operation === 'opener_open_url')).toBe(opened);
  });

  it('shows the patch notice for five seconds over a usable UI', async () => {
    installBridge({ app_version: () => 'v4.0.0' });
    const { services } = fakeServices(() => ({ 'desktop.update.latest_version': '4.0.1-beta' }));
    renderGate(services);
    await settle();
    expect(screen.getByText('signed-in frame')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'A new Windows version is available. Click to update.' })).toBeInTheDocument();
    await settle(4900);
    expect(screen.getByRole('status')).toBeInTheDocument();
    await settle(100);
    expect(screen.queryByRole('status')).toBeNull();
    expect(screen.getByText('signed-in frame')).toBeInTheDocument();
  });

  it('shows the error screen when the installed version cannot be read', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    installBridge({ app_version: () => Promise.reject('bridge down') });
    const { services, publicCmsEntries } = fakeServices(() => ({}));
    renderGate(services);
    await settle();
    expect(screen.getByRole('alert')).toHaveTextContent('Could not read the installed Windows version.');
    expect(screen.getByRole('button', { name: 'Retry' })).toBeInTheDocument();
    expect(warn).toHaveBeenCalledWith('Could not read desktop version:', 'bridge down');
    expect(publicCmsEntries).not.toHaveBeenCalled();
    warn.mockRestore();
  });

  it('replaces the UI when the settings fail after one retry, also on a later refetch, until one succeeds', async () => {
    installBridge({ app_version: () => '4.0.0' });
    let failing = false;
    const { services, publicCmsEntries } = fakeServices(() => {
      if (failing) throw new Error('offline');
      return { 'desktop.update.latest_version': '4.0.0' };
    });
    renderGate(services);
    await settle();
    expect(screen.getByText('signed-in frame')).toBeInTheDocument();

    failing = true;
    await settle(120_000);
    await settle(5_000); // the one retry
    expect(screen.getByRole('alert')).toHaveTextContent('Could not check the latest Windows version.');
    const calls = publicCmsEntries.mock.calls.length;
    expect(calls).toBe(3);

    failing = false;
    await settle(120_000);
    expect(screen.getByText('signed-in frame')).toBeInTheDocument();
  });
});
