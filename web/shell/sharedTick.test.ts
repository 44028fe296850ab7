// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { QueryClient, QueryObserver, timeoutManager } from '@tanstack/react-query';
import { createSharedTick, sharedTickTimeoutProvider } from './sharedTick';

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'setTimeout', 'clearTimeout', 'Date'] });
});

afterEach(() => {
  vi.useRealTimers();
});

// The signed-in window's polls as the shell starts them, a few milliseconds apart:
// five 30 s queries, the 30 s maintenance check, the 60 s keep-alive, the 120 s texts.
const POLLS = [
  { name: 'dashboard', period: 30_000, startsAt: 0 },
  { name: 'session status', period: 30_000, startsAt: 3 },
  { name: 'notifications', period: 30_000, startsAt: 5 },
  { name: 'payment intents', period: 30_000, startsAt: 8 },
  { name: 'withdrawal eligibility', period: 30_000, startsAt: 8 },
  { name: 'maintenance', period: 30_000, startsAt: 40 },
  { name: 'keep-alive', period: 60_000, startsAt: 41 },
  { name: 'screen texts', period: 120_000, startsAt: 250 },
];

/** Starts every poll on `start` and returns, per minute, how often each ran and at which instants anything ran. */
function runTenMinutes(start: (callback: () => void, period: number) => void) {
  const counts = POLLS.map(() => 0);
  const instants = new Set<number>();
  let elapsed = 0;
  for (const [index, poll] of POLLS.entries()) {
    vi.advanceTimersByTime(poll.startsAt - elapsed);
    elapsed = poll.startsAt;
    start(() => {
      counts[index] += 1;
      instants.add(Date.now());
    }, poll.period);
  }
  const perMinute: number[][] = [];
  for (let minute = 1; minute <= 10; minute++) {
    vi.advanceTimersByTime(minute * 60_000 + 500 - elapsed);
    elapsed = minute * 60_000 + 500;
    perMinute.push([...counts]);
  }
  return { perMinute, wakeUps: instants.size };
}

describe('shared tick', () => {
  it('runs each poll as often as its own interval timer would, waking once per 30 s instead of once per timer', () => {
    const own = runTenMinutes((callback, period) => setInterval(callback, period));
    vi.clearAllTimers();
    const tick = createSharedTick();
    const shared = runTenMinutes((callback, period) => tick.setInterval(callback, period));

    expect(shared.perMinute).toEqual(own.perMinute);
    expect(shared.perMinute.at(-1)).toEqual([20, 20, 20, 20, 20, 20, 10, 5]);
    expect(shared.wakeUps).toBe(20);
    expect(own.wakeUps).toBeGreaterThan(60);
  });

  it('starts a late poll on the shared instants, never runs missed periods twice, and stops cleared polls', () => {
    const tick = createSharedTick();
    const runs: Record<string, number[]> = { first: [], late: [], cleared: [] };
    const record = (name: string) => () => runs[name].push(Date.now());
    const t0 = Date.now();
    tick.setInterval(record('first'), 30_000);
    vi.advanceTimersByTime(20_000);
    // Joins 20 s in: its first run is the shared instant 40 s later, not 10 s later.
    tick.setInterval(record('late'), 30_000);
    const cleared = tick.setInterval(record('cleared'), 30_000);
    vi.advanceTimersByTime(40_000);
    tick.clearInterval(cleared);
    vi.advanceTimersByTime(60_000);

    const offsets = (name: string) => runs[name].map((at) => at - t0);
    expect(offsets('first')).toEqual([30_000, 60_000, 90_000, 120_000]);
    expect(offsets('late')).toEqual([60_000, 90_000, 120_000]);
    expect(offsets('cleared')).toEqual([60_000]);
    expect(vi.getTimerCount()).toBe(1);
  });

  it('keeps the other polls running when one throws', () => {
    const tick = createSharedTick();
    const good = vi.fn();
    tick.setInterval(() => {
      throw new Error('poll failed');
    }, 30_000);
    tick.setInterval(good, 30_000);
    const reported = vi.fn();
    const microtask = vi.spyOn(globalThis, 'queueMicrotask').mockImplementation(reported);
    vi.advanceTimersByTime(60_000);
    microtask.mockRestore();
    expect(good).toHaveBeenCalledTimes(2);
    expect(reported).toHaveBeenCalledTimes(2);
  });

  it("drives the query cache's refetch intervals with unchanged request counts", async () => {
    const tick = createSharedTick();
    timeoutManager.setTimeoutProvider(sharedTickTimeoutProvider(tick));
    const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    const requests = { dashboard: vi.fn(async () => 1), me: vi.fn(async () => 2), texts: vi.fn(async () => 3) };
    const observers = [
      new QueryObserver(queryClient, { queryKey: ['web-dashboard'], queryFn: requests.dashboard, refetchInterval: 30_000 }),
      new QueryObserver(queryClient, { queryKey: ['web-session-status'], queryFn: requests.me, refetchInterval: 30_000 }),
      new QueryObserver(queryClient, { queryKey: ['texts'], queryFn: requests.texts, refetchInterval: 120_000 }),
    ];
    const unsubscribe = observers.map((observer) => observer.subscribe(() => undefined));
    for (let minute = 0; minute < 4; minute++) await vi.advanceTimersByTimeAsync(60_000);
    unsubscribe.forEach((stop) => stop());
    queryClient.clear();

    // The first fetch on subscribing, then two a minute (30 s) or one every other minute (120 s).
    expect(requests.dashboard).toHaveBeenCalledTimes(1 + 8);
    expect(requests.me).toHaveBeenCalledTimes(1 + 8);
    expect(requests.texts).toHaveBeenCalledTimes(1 + 2);
    expect(vi.getTimerCount()).toBe(0);
  });
});
