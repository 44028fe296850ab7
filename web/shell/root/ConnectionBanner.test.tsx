// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, render, screen } from '@testing-library/react';
import { QueryClientProvider, useQuery } from '@tanstack/react-query';
import { ConnectionMonitor } from '../../client/connection';
import { createTestQueryClient } from '../../test-support/queryClient';
import { createTestServices } from '../../test-support/services';
import { ServicesProvider } from '../services';
import { CONNECTION_LOST_TEXT, ConnectionBanner } from './ConnectionBanner';
import { MaintenanceBanner } from './MaintenanceBanner';
import { TopStrips } from './TopStrips';

// The query cache hands out its updates on a zero-delay timer.
async function flush() {
  await act(async () => {
    for (let i = 0; i < 5; i += 1) {
      await Promise.resolve();
      vi.advanceTimersByTime(0);
    }
  });
}

const inset = () => document.documentElement.style.getPropertyValue('--top-strip-inset');

/** A service that answers when `up` is true; the probe tells the monitor, as the real client does. */
function setUp() {
  const connection = new ConnectionMonitor();
  const service = { up: false };
  const maintenanceStatus = vi.fn(async () => {
    if (!service.up) {
      connection.noteFailure();
      throw new Error('no answer');
    }
    connection.noteAnswer();
    return { enabled: false };
  });
  const tasks = vi.fn(async () => {
    if (!service.up) throw new Error('no answer');
    return ['task'];
  });
  const services = { ...createTestServices({ maintenanceStatus }), connection };
  const queryClient = createTestQueryClient();
  function Screen() {
    const query = useQuery({ queryKey: ['web-tasks'], queryFn: tasks });
    return <p>{query.isError ? 'failed' : (query.data?.[0] ?? 'loading')}</p>;
  }
  render(
    <ServicesProvider services={services}>
      <QueryClientProvider client={queryClient}>
        <Screen />
        <TopStrips>
          <ConnectionBanner />
        </TopStrips>
      </QueryClientProvider>
    </ServicesProvider>,
  );
  return { connection, service, maintenanceStatus, tasks };
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'] });
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('ConnectionBanner', () => {
  it('one lost request is checked at once and shows nothing when the service answers', async () => {
    const { connection, service, maintenanceStatus } = setUp();
    service.up = true;
    act(() => connection.noteFailure());
    await flush();
    expect(maintenanceStatus).toHaveBeenCalledTimes(1);
    expect(connection.getState()).toBe('online');
    expect(screen.queryByText(CONNECTION_LOST_TEXT)).toBeNull();
  });

  it('shows while the service is unreachable, probes after 2, 4, 8 s, then goes and the failed screen reads again', async () => {
    const { connection, service, maintenanceStatus, tasks } = setUp();
    await flush();
    expect(screen.getByText('failed')).toBeTruthy();
    act(() => connection.noteFailure());
    await flush();
    // The immediate probe failed too: the strip shows and keeps its space.
    expect(maintenanceStatus).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('status')).toHaveTextContent(CONNECTION_LOST_TEXT);
    expect(inset()).toMatch(/^\d+px$/);

    for (const [waitMs, calls] of [[1_999, 1], [1, 2], [3_999, 2], [1, 3]] as const) {
      await act(async () => vi.advanceTimersByTime(waitMs));
      await flush();
      expect(maintenanceStatus).toHaveBeenCalledTimes(calls);
    }
    // The window coming back to the front asks at once.
    service.up = true;
    const tasksBefore = tasks.mock.calls.length;
    act(() => void window.dispatchEvent(new Event('focus')));
    await flush();
    expect(maintenanceStatus).toHaveBeenCalledTimes(4);
    expect(screen.queryByText(CONNECTION_LOST_TEXT)).toBeNull();
    expect(inset()).toBe('');
    expect(tasks.mock.calls.length).toBe(tasksBefore + 1);
    expect(screen.getByText('task')).toBeTruthy();
    // Nothing more is probed once the service answers.
    await act(async () => vi.advanceTimersByTime(120_000));
    expect(maintenanceStatus).toHaveBeenCalledTimes(4);
  });

  it('stacks with the maintenance strip in one place, the room reserved for both', async () => {
    const connection = new ConnectionMonitor();
    const services = { ...createTestServices({ maintenanceStatus: vi.fn(async () => ({ enabled: true, message: 'Back at 10:00' })) }), connection };
    render(
      <ServicesProvider services={services}>
        <QueryClientProvider client={createTestQueryClient()}>
          <TopStrips>
            <ConnectionBanner />
            <MaintenanceBanner />
          </TopStrips>
        </QueryClientProvider>
      </ServicesProvider>,
    );
    await flush();
    act(() => {
      connection.noteFailure();
      connection.noteFailure();
    });
    await flush();
    const strips = screen.getAllByRole('status');
    expect(strips.map((strip) => strip.textContent)).toEqual([CONNECTION_LOST_TEXT, 'Back at 10:00']);
    expect(strips[0].parentElement).toBe(strips[1].parentElement);
    expect(inset()).toMatch(/^\d+px$/);
  });
});
