// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import { createTapEngineStore, type TapEngineState } from './tapEngineState';

const START: TapEngineState = { sessionId: 's1', sessionMode: 'free', localTaps: 0, earningMode: 'free', modeResolved: true };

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
    ['drop-session', { sessionId: null, sessionMode: null, localTaps: 0, earningMode: 'premium', modeResolved: true }],
    ['force-reset', { sessionId: null, sessionMode: null, localTaps: 0, earningMode: 'free', modeResolved: true }],
    ['sign-out', { sessionId: null, sessionMode: null, localTaps: 0, earningMode: 'free', modeResolved: false }],
  ] as const)('%s clears the session and its unsent taps', (type, expected) => {
    const store = createTapEngineStore({ sessionId: 's9', sessionMode: 'premium', localTaps: 7, earningMode: 'premium', modeResolved: true });
    store.dispatch({ type });
    expect(store.getState()).toEqual(expected);
  });

  it('starts from the stored earning mode, unresolved', () => {
    window.localStorage.setItem('ravelbloom-web-earning-mode', 'premium');
    try {
      expect(createTapEngineStore().getState()).toEqual({ sessionId: null, sessionMode: null, localTaps: 0, earningMode: 'premium', modeResolved: false });
    } finally {
      window.localStorage.clear();
    }
  });
});
