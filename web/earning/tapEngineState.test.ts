// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import { createTapEngineStore, type TapEngineState } from './tapEngineState';

const START: TapEngineState = { sessionId: 's1', sessionMode: 'free', localTaps: 0, earningMode: 'free', modeResolved: true, unconfirmedBatch: null };
const BATCH = {
  sessionId: 's9',
  body: { clientBatchId: 'web-batch-1-a', rawTapCount: 5, declaredFingerCount: 1, clientStartedAt: '2026-01-01T00:00:00.000Z', clientEndedAt: '2026-01-01T00:00:00.600Z', clientDurationMs: 600 },
};

describe('tap engine store', () => {
  it('applies presses in order from the latest state and tells every subscriber', () => {
    const store = createTapEngineStore(START);
    const heard: number[] = [];
    const first = store.subscribe(() => heard.push(store.getState().localTaps));
    const second = vi.fn();
    store.subscribe(second);
    // Quick presses in one turn: each counts from the one before, none is lost.
    for (let i = 0; i < 3; i++) store.dispatch({ type: 'apply', change: (s) => ({ localTaps: s.localTaps + 2 }) });
    expect(heard).toEqual([2, 4, 6]);
    expect(second).toHaveBeenCalledTimes(3);
    first();
    store.dispatch({ type: 'apply', change: (s) => ({ localTaps: s.localTaps - 6 }) });
    expect(heard).toEqual([2, 4, 6]);
    expect(second).toHaveBeenCalledTimes(4);
    expect(store.getState().localTaps).toBe(0);
  });

  it('keeps the same state and stays quiet for a change that changes nothing', () => {
    const store = createTapEngineStore(START);
    const listener = vi.fn();
    store.subscribe(listener);
    const before = store.getState();
    store.dispatch({ type: 'update', patch: { modeResolved: true, earningMode: 'free' } });
    store.dispatch({ type: 'drop-session' });
    expect(listener).toHaveBeenCalledTimes(1);
    expect(store.getState()).not.toBe(before);
    const dropped = store.getState();
    store.dispatch({ type: 'drop-session' });
    expect(store.getState()).toBe(dropped);
    expect(listener).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['drop-session', { sessionId: null, sessionMode: null, localTaps: 0, earningMode: 'premium', modeResolved: true, unconfirmedBatch: null }],
    ['force-reset', { sessionId: null, sessionMode: null, localTaps: 0, earningMode: 'free', modeResolved: true, unconfirmedBatch: null }],
    ['sign-out', { sessionId: null, sessionMode: null, localTaps: 0, earningMode: 'free', modeResolved: false, unconfirmedBatch: null }],
  ] as const)('%s clears the session, its unsent taps and its unconfirmed batch', (type, expected) => {
    const store = createTapEngineStore({ sessionId: 's9', sessionMode: 'premium', localTaps: 7, earningMode: 'premium', modeResolved: true, unconfirmedBatch: BATCH });
    store.dispatch({ type });
    expect(store.getState()).toEqual(expected);
  });

  it('drops an unconfirmed batch with any change of its session, and keeps it otherwise', () => {
    const store = createTapEngineStore({ ...START, sessionId: 's9', localTaps: 5, unconfirmedBatch: BATCH });
    store.dispatch({ type: 'apply', change: (s) => ({ localTaps: s.localTaps + 1 }) });
    expect(store.getState().unconfirmedBatch).toBe(BATCH);
    store.dispatch({ type: 'update', patch: { sessionId: 's10' } });
    expect(store.getState()).toMatchObject({ sessionId: 's10', localTaps: 6, unconfirmedBatch: null });
  });

  it('starts from the stored earning mode, unresolved', () => {
    window.localStorage.setItem('ravelbloom-web-earning-mode', 'premium');
    try {
      expect(createTapEngineStore().getState()).toEqual({ sessionId: null, sessionMode: null, localTaps: 0, earningMode: 'premium', modeResolved: false, unconfirmedBatch: null });
    } finally {
      window.localStorage.clear();
    }
  });
});
