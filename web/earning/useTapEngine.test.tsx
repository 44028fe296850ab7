// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import { useReducer } from 'react';
import { ApiError } from '../client/ApiError';
import { ConnectionMonitor } from '../client/connection';
import type { Dashboard, Preferences } from '../client';
import { sharedKeys } from '../shell/sharedQueries';
import { createTestQueryClient } from '../test-support/queryClient';
import { initialTapEngineState, tapEngineReducer } from './tapEngineState';
import { useTapEngine, type TapEngineClient } from './useTapEngine';

interface Deferred<T> {
  promise: Promise<T>;
  resolve(value: T): void;
  reject(error: unknown): void;
}

function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const freeDashboard = (over: Dashboard = {}): Dashboard => ({
  freeMode: { isEnabled: true, dailyHits: '500', remainingDailyHits: '500' },
  premium: { remainingDailyHits: '0', remainingTotalHits: '0', activePackage: undefined },
  activeBoosts: [],
  ...over,
});

const premiumDashboard = (total = '1000'): Dashboard => ({
  freeMode: { isEnabled: true, dailyHits: '500', remainingDailyHits: '500' },
  premium: { remainingDailyHits: '100', remainingTotalHits: total, activePackage: { id: 'pkg_1', dailyAllowedHitsSnapshot: '100' } },
  activeBoosts: [],
});

interface Props {
  locked: boolean;
  dashboard: Dashboard | null;
  dashboardUpdatedAt?: number;
  user: { id?: string; status?: string } | null;
  preferences: { data: Preferences | undefined; isError: boolean; isSuccess: boolean };
  connection?: ConnectionMonitor;
}

/** The fake service: starts answer at once; batches answer when the test says so (or at once). */
function fakeService() {
  const batches: Array<{ sessionId: string; body: Record<string, unknown>; answer: Deferred<unknown> }> = [];
  let autoAnswer: unknown = null;
  const client = {
    startTapSession: vi.fn(async (body: { mode: string }) => ({ id: `tap_${client.startTapSession.mock.calls.length}`, mode: body.mode })),
    submitTapBatch: vi.fn((sessionId: string, body: Record<string, unknown>) => {
      const answer = deferred<unknown>();
      batches.push({ sessionId, body, answer });
      if (autoAnswer) answer.resolve(autoAnswer);
      return answer.promise;
    }),
    updatePreferences: vi.fn(async () => ({})),
    paymentIntents: vi.fn(async () => []),
    withdrawalEligibility: vi.fn(async () => ({})),
  };
  return {
    client: client as unknown as TapEngineClient & typeof client,
    batches,
    answerAll(value: unknown) {
      autoAnswer = value;
    },
  };
}

function setup(initial: Partial<Props> = {}, prepare?: (client: ReturnType<typeof fakeService>['client']) => void) {
  const service = fakeService();
  prepare?.(service.client);
  const queryClient = createTestQueryClient();
  const invalidate = vi.spyOn(queryClient, 'invalidateQueries');
  const onUpgrade = vi.fn();
  const props: Props = {
    locked: false,
    dashboard: freeDashboard(),
    user: { id: 'u1', status: 'active' },
    preferences: { data: { preferredTapMode: 'free' }, isError: false, isSuccess: true },
    ...initial,
  };
  const hook = renderHook(
    (p: Props) => {
      const [state, dispatch] = useReducer(tapEngineReducer, undefined, initialTapEngineState);
      const engine = useTapEngine({
        client: service.client,
        queryClient,
        user: p.user,
        locked: p.locked,
        state,
        dispatch,
        dashboard: p.dashboard,
        dashboardLoading: p.dashboard === null,
        dashboardUpdatedAt: p.dashboardUpdatedAt ?? 1,
        preferences: p.preferences,
        onUpgrade,
        connection: p.connection,
      });
      return { state, engine };
    },
    { initialProps: props },
  );
  return { ...service, queryClient, invalidate, hook, props };
}

const unreachable = () => new ApiError(0, "Ravelbloom can't be reached. Check your connection and try again.", { code: 'network_unreachable' });

async function advance(ms: number) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

async function press(hook: ReturnType<typeof setup>['hook'], times = 1, gapMs = 0) {
  for (let i = 0; i < times; i++) {
    act(() => hook.result.current.engine.onTap(hook.result.current.engine.activeFingerCount));
    if (gapMs) await advance(gapMs);
  }
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date('2026-12-14T08:00:00.000Z'));
  window.localStorage.clear();
});

afterEach(() => {
  vi.useRealTimers();
});

describe('tap batches', () => {
  it('sends one press as a batch of 1 claiming 250 ms, 800 ms after it', async () => {
    const t = setup();
    await advance(0);
    expect(t.hook.result.current.engine.tapSessionReady).toBe(true);
    t.answerAll({ packageCompleted: false });
    await press(t.hook);
    await advance(799);
    expect(t.batches).toHaveLength(0);
    await advance(1);
    expect(t.batches).toHaveLength(1);
    expect(t.batches[0].sessionId).toBe('tap_1');
    expect(t.batches[0].body).toMatchObject({ rawTapCount: 1, declaredFingerCount: 1, clientDurationMs: 250, clientEndedAt: '2026-12-14T08:00:00.800Z', clientStartedAt: '2026-12-14T08:00:00.550Z' });
    await advance(0);
    expect(t.hook.result.current.state.localTaps).toBe(0);
    expect(t.invalidate).toHaveBeenCalledWith({ queryKey: sharedKeys.dashboard() });
    expect(t.invalidate).not.toHaveBeenCalledWith({ queryKey: sharedKeys.withdrawalEligibility() });
  });

  it('sends ten quick presses as one batch of 10 claiming 1200 ms, only after the pause', async () => {
    const t = setup();
    await advance(0);
    t.answerAll({ packageCompleted: false });
    await press(t.hook, 10, 150);
    expect(t.batches).toHaveLength(0);
    await advance(800);
    expect(t.batches.map((b) => b.body.rawTapCount)).toEqual([10]);
    expect(t.batches[0].body.clientDurationMs).toBe(1200);
    await advance(5000);
    expect(t.batches).toHaveLength(1);
  });

  it('keeps a press made while a batch is in flight and sends it 800 ms after the batch settles', async () => {
    const t = setup();
    await advance(0);
    await press(t.hook, 5);
    await advance(800);
    expect(t.batches).toHaveLength(1);
    expect(t.hook.result.current.engine.tapPending).toBe(true);
    await press(t.hook);
    await advance(3000);
    expect(t.batches).toHaveLength(1);
    expect(t.hook.result.current.state.localTaps).toBe(6);
    await act(async () => t.batches[0].answer.resolve({ packageCompleted: false }));
    expect(t.hook.result.current.state.localTaps).toBe(1);
    expect(t.hook.result.current.engine.tapPending).toBe(false);
    await advance(799);
    expect(t.batches).toHaveLength(1);
    await advance(1);
    expect(t.batches.map((b) => b.body.rawTapCount)).toEqual([5, 1]);
  });

  it('sends a batch without an answer again as the same batch after 2 s, then 4 s, and newer taps after it as their own', async () => {
    const t = setup();
    await advance(0);
    await press(t.hook, 3);
    await advance(800);
    await act(async () => t.batches[0].answer.reject(unreachable()));
    expect(t.hook.result.current.state.localTaps).toBe(3);
    expect(t.hook.result.current.engine).toMatchObject({ tapPending: false, sessionError: null, localTaps: 3 });
    await advance(1_999);
    expect(t.batches).toHaveLength(1);
    await advance(1);
    expect(t.batches).toHaveLength(2);
    await act(async () => t.batches[1].answer.reject(unreachable()));
    await advance(3_999);
    expect(t.batches).toHaveLength(2);
    await advance(1);
    expect(t.batches).toHaveLength(3);
    await act(async () => t.batches[2].answer.reject(unreachable()));
    // Two presses while it waits: it goes again 800 ms after them, still as the first batch.
    await press(t.hook, 2);
    await advance(800);
    expect(t.batches).toHaveLength(4);
    for (const resent of t.batches.slice(1)) expect(resent.body).toEqual(t.batches[0].body);
    expect(t.hook.result.current.state.localTaps).toBe(5);
    await act(async () => t.batches[3].answer.resolve({ packageCompleted: false }));
    expect(t.hook.result.current.state).toMatchObject({ localTaps: 2, unconfirmedBatch: null });
    await advance(800);
    expect(t.batches.map((b) => b.body.rawTapCount)).toEqual([3, 3, 3, 3, 2]);
    expect(t.batches[4].body.clientBatchId).not.toBe(t.batches[0].body.clientBatchId);
    await act(async () => t.batches[4].answer.resolve({ packageCompleted: false }));
    expect(t.hook.result.current.state.localTaps).toBe(0);
    await advance(120_000);
    expect(t.batches).toHaveLength(5);
  });

  it('waits at most a minute between tries, and goes at once when the service is found answering again', async () => {
    const connection = new ConnectionMonitor();
    const t = setup({ connection });
    await advance(0);
    await press(t.hook, 1);
    await advance(800);
    const waits: number[] = [];
    for (let failure = 0; failure < 7; failure += 1) {
      const sent = t.batches.length;
      await act(async () => t.batches[sent - 1].answer.reject(unreachable()));
      let waited = 0;
      while (t.batches.length === sent) {
        await advance(1_000);
        waited += 1;
      }
      waits.push(waited);
    }
    expect(waits).toEqual([2, 4, 8, 16, 32, 60, 60]);
    await act(async () => t.batches.at(-1)!.answer.reject(unreachable()));
    const sent = t.batches.length;
    act(() => {
      connection.noteFailure();
      connection.noteAnswer();
    });
    await advance(0);
    expect(t.batches).toHaveLength(sent + 1);
    expect(new Set(t.batches.map((b) => b.body.clientBatchId)).size).toBe(1);
  });

  // Without an answer the service may have counted the batch, so only the same batch may go again.
  // A refusal means it counted nothing: the taps wait for the next press and go in a new batch.
  it.each<[string, unknown, 'same batch after 2 s' | 'new batch after the next press']>([
    ['no answer', unreachable(), 'same batch after 2 s'],
    ['a time-out', new ApiError(408, 'The request took too long.', { code: 'request_timeout' }), 'same batch after 2 s'],
    ['a failing service', new ApiError(502, 'Something went wrong. Please try again later.'), 'same batch after 2 s'],
    ['maintenance', new ApiError(503, 'Ravelbloom is temporarily under maintenance.', { code: 'maintenance_mode' }), 'same batch after 2 s'],
    ['too many requests', new ApiError(429, 'Too many requests.'), 'same batch after 2 s'],
    ['an answer that cannot be read', new Error('The service sent an unexpected answer.'), 'same batch after 2 s'],
    ['a closed session', new ApiError(409, 'This tap session is no longer active.', { code: 'tap_session_closed' }), 'new batch after the next press'],
    ['a refused batch', new ApiError(400, 'rawTapCount must be an integer.'), 'new batch after the next press'],
  ])('after %s: %s', async (_name, error, outcome) => {
    const t = setup();
    await advance(0);
    await press(t.hook, 3);
    await advance(800);
    await act(async () => t.batches[0].answer.reject(error));
    expect(t.hook.result.current.state.localTaps).toBe(3);
    await advance(2_000);
    if (outcome === 'same batch after 2 s') {
      expect(t.batches.map((b) => b.body)).toEqual([t.batches[0].body, t.batches[0].body]);
      return;
    }
    await advance(10_000);
    expect(t.batches).toHaveLength(1);
    await press(t.hook);
    await advance(800);
    expect(t.batches.map((b) => b.body.rawTapCount)).toEqual([3, 4]);
    expect(t.batches[1].body.clientBatchId).not.toBe(t.batches[0].body.clientBatchId);
  });

  it('shows confirmed taps as pending until the dashboard that counts them arrives', async () => {
    const t = setup();
    await advance(0);
    t.answerAll({ packageCompleted: false });
    await press(t.hook, 4);
    await advance(800);
    await advance(0);
    expect(t.hook.result.current.state.localTaps).toBe(0);
    expect(t.hook.result.current.engine.localTaps).toBe(4);
    await press(t.hook);
    expect(t.hook.result.current.engine.localTaps).toBe(5);
    t.hook.rerender({ ...t.props, dashboardUpdatedAt: 2 });
    expect(t.hook.result.current.engine.localTaps).toBe(1);
  });

  it('counts the strongest finger boost per press and declares it', async () => {
    const boosts = [
      { id: 'b1', category: 'multifinger', effectValueSnapshot: '2' },
      { id: 'b2', category: 'multifinger', effectValueSnapshot: '3' },
      { id: 'b3', category: 'multiplier', effectValueSnapshot: '2' },
    ];
    const t = setup({ dashboard: freeDashboard({ activeBoosts: boosts }) });
    await advance(0);
    expect(t.hook.result.current.engine).toMatchObject({ activeFingerCount: 3, activeMultiplier: 2 });
    await press(t.hook, 2);
    expect(t.hook.result.current.state.localTaps).toBe(6);
    await advance(800);
    expect(t.batches[0].body).toMatchObject({ rawTapCount: 6, declaredFingerCount: 3 });
  });

  it('holds taps while locked, keeps the session, and sends them 800 ms after unlocking', async () => {
    const t = setup();
    await advance(0);
    t.answerAll({ packageCompleted: false });
    t.hook.rerender({ ...t.props, locked: true });
    await press(t.hook, 4);
    await advance(5000);
    expect(t.batches).toHaveLength(0);
    expect(t.hook.result.current.state).toMatchObject({ sessionId: 'tap_1', localTaps: 4 });
    t.hook.rerender({ ...t.props, locked: false });
    await advance(799);
    expect(t.batches).toHaveLength(0);
    await advance(1);
    expect(t.batches.map((b) => b.body.rawTapCount)).toEqual([4]);
  });
});

describe('tap sessions', () => {
  it('resolves premium from the preferences, starts a premium session and stores the mode', async () => {
    const t = setup({ dashboard: premiumDashboard(), preferences: { data: { preferredTapMode: 'premium' }, isError: false, isSuccess: true } });
    await advance(0);
    expect(t.client.startTapSession).toHaveBeenCalledTimes(1);
    expect(t.client.startTapSession.mock.calls[0][0]).toMatchObject({ mode: 'premium', userPackageId: 'pkg_1', appPlatform: 'web' });
    expect(t.hook.result.current.engine).toMatchObject({ earningMode: 'premium', tapSessionReady: true });
    expect(window.localStorage.getItem('ravelbloom-web-earning-mode')).toBe('premium');
  });

  it('waits for the preferences and the first dashboard before starting', async () => {
    const t = setup({ dashboard: null, preferences: { data: undefined, isError: false, isSuccess: false } });
    await advance(0);
    expect(t.client.startTapSession).not.toHaveBeenCalled();
    t.hook.rerender({ ...t.props, dashboard: null });
    await advance(0);
    expect(t.client.startTapSession).not.toHaveBeenCalled();
    t.hook.rerender({ ...t.props, dashboard: freeDashboard(), preferences: { data: {}, isError: false, isSuccess: true } });
    await advance(0);
    expect(t.client.startTapSession).toHaveBeenCalledTimes(1);
  });

  it('starts nothing while locked or frozen, and starts once unlocked', async () => {
    const t = setup({ locked: true });
    await advance(1000);
    expect(t.client.startTapSession).not.toHaveBeenCalled();
    t.hook.rerender({ ...t.props, locked: false, user: { id: 'u1', status: 'frozen' } });
    await advance(1000);
    expect(t.client.startTapSession).not.toHaveBeenCalled();
    t.hook.rerender({ ...t.props, locked: false });
    await advance(0);
    expect(t.client.startTapSession).toHaveBeenCalledTimes(1);
  });

  it('sends nothing for a frozen account', async () => {
    const t = setup();
    await advance(0);
    await press(t.hook, 2);
    t.hook.rerender({ ...t.props, user: { id: 'u1', status: 'frozen' } });
    await advance(5000);
    expect(t.batches).toHaveLength(0);
  });

  it('does not start a free session while the airdrop is off', async () => {
    const t = setup({ dashboard: freeDashboard({ freeMode: { isEnabled: false, dailyHits: '500', remainingDailyHits: '500' } }) });
    await advance(1000);
    expect(t.client.startTapSession).not.toHaveBeenCalled();
    expect(t.hook.result.current.engine.sessionError).toBeNull();
  });

  it('shows a failed start and tries again only after Retry', async () => {
    const t = setup({}, (client) => client.startTapSession.mockRejectedValueOnce(new Error('Free mode is not active right now.')));
    await advance(0);
    expect(t.hook.result.current.engine.sessionError).toBe('Free mode is not active right now.');
    await advance(10_000);
    expect(t.client.startTapSession).toHaveBeenCalledTimes(1);
    act(() => t.hook.result.current.engine.onRetrySession());
    await advance(0);
    expect(t.client.startTapSession).toHaveBeenCalledTimes(2);
    expect(t.hook.result.current.engine).toMatchObject({ sessionError: null, tapSessionReady: true });
  });

  it('ends the session when the package completes, then starts no premium session on a used-up package', async () => {
    const t = setup({ dashboard: premiumDashboard('3'), preferences: { data: { preferredTapMode: 'premium' }, isError: false, isSuccess: true } });
    await advance(0);
    await press(t.hook, 3);
    await advance(800);
    await act(async () => t.batches[0].answer.resolve({ packageCompleted: true }));
    expect(t.hook.result.current.state.sessionId).toBeNull();
    expect(t.invalidate).toHaveBeenCalledWith({ queryKey: sharedKeys.withdrawalEligibility() });
    // Until the dashboard is read again its old counts must not start another premium session.
    await advance(1000);
    expect(t.client.startTapSession).toHaveBeenCalledTimes(1);
    t.hook.rerender({ ...t.props, dashboard: premiumDashboard('0'), dashboardUpdatedAt: 2 });
    await advance(1000);
    expect(t.client.startTapSession).toHaveBeenCalledTimes(1);
    // Once the package is gone from the dashboard, a free session opens and the mode follows it.
    t.hook.rerender({ ...t.props, dashboard: freeDashboard(), dashboardUpdatedAt: 3 });
    await advance(0);
    expect(t.client.startTapSession).toHaveBeenCalledTimes(2);
    expect(t.client.startTapSession.mock.calls[1][0]).toMatchObject({ mode: 'free' });
    expect(t.hook.result.current.engine).toMatchObject({ earningMode: 'free', tapSessionReady: true });
  });

  it('switching mode drops unsent taps, saves the preference and opens a session in the other mode', async () => {
    const t = setup({ dashboard: premiumDashboard() });
    await advance(0);
    expect(t.hook.result.current.engine.earningMode).toBe('free');
    await press(t.hook, 7);
    act(() => t.hook.result.current.engine.onSwitchMode());
    expect(t.hook.result.current.state).toMatchObject({ localTaps: 0, earningMode: 'premium' });
    await advance(0);
    expect(t.client.updatePreferences).toHaveBeenCalledWith({ preferredTapMode: 'premium' });
    expect(t.invalidate).toHaveBeenCalledWith({ queryKey: sharedKeys.preferences() });
    expect(t.client.startTapSession.mock.calls.map((c) => c[0].mode)).toEqual(['free', 'premium']);
    expect(t.hook.result.current.engine.tapSessionReady).toBe(true);
    await advance(5000);
    expect(t.batches).toHaveLength(0);
  });

  it('refuses to switch mode while a batch is in flight or the account is frozen', async () => {
    const t = setup({ dashboard: premiumDashboard() });
    await advance(0);
    await press(t.hook, 2);
    await advance(800);
    act(() => t.hook.result.current.engine.onSwitchMode());
    expect(t.hook.result.current.state.earningMode).toBe('free');
    await act(async () => t.batches[0].answer.resolve({ packageCompleted: false }));
    t.hook.rerender({ ...t.props, user: { id: 'u1', status: 'frozen' } });
    act(() => t.hook.result.current.engine.onSwitchMode());
    expect(t.hook.result.current.state.earningMode).toBe('free');
    expect(t.client.updatePreferences).not.toHaveBeenCalled();
  });

  it('drops a start answer that arrives after the user switched mode', async () => {
    const first = deferred<unknown>();
    const t = setup({ dashboard: premiumDashboard() }, (client) =>
      client.startTapSession.mockImplementationOnce(() => first.promise as Promise<{ id: string; mode: string }>),
    );
    await advance(0);
    act(() => t.hook.result.current.engine.onSwitchMode());
    await act(async () => first.resolve({ id: 'late', mode: 'free' }));
    await advance(0);
    expect(t.hook.result.current.state).toMatchObject({ earningMode: 'premium', sessionMode: 'premium' });
    expect(t.hook.result.current.state.sessionId).not.toBe('late');
  });
});
