// The tap engine's state. The signed-in frame creates the store, so tab
// switches and the lock screen don't lose counted taps; the engine's operations
// build on it. It is held outside React state: a press then re-renders only
// what subscribes (the engine and the tap screen), not the whole frame.
import type { EarningMode } from './dashboardData';
import type { TapBatch } from '../client';
import { EARNING_MODE_STORAGE_KEY } from './engineRules';

export type { EarningMode };

/**
 * A batch sent without a confirmation: the service may have counted it. It goes out again exactly
 * as it was (same id, count and times) until the service answers it, so its taps count once.
 */
export interface UnconfirmedBatch {
  sessionId: string;
  body: TapBatch;
}

export interface TapEngineState {
  sessionId: string | null;
  sessionMode: EarningMode | null;
  /** Every tap not yet confirmed, those of the unconfirmed batch included. */
  localTaps: number;
  earningMode: EarningMode;
  modeResolved: boolean;
  unconfirmedBatch: UnconfirmedBatch | null;
}

export type TapEngineAction =
  /** The account froze: the open session is dropped with its unsent taps. */
  | { type: 'drop-session' }
  /** Forced sign-out: no session, no taps, free mode. */
  | { type: 'force-reset' }
  /** Sign-out: as forced sign-out, and the mode must be resolved afresh. */
  | { type: 'sign-out' }
  | { type: 'update'; patch: Partial<TapEngineState> }
  /** A change computed from the latest state, so quick presses never count from a stale copy. */
  | { type: 'apply'; change(state: TapEngineState): Partial<TapEngineState> };

export function readStoredEarningMode(): EarningMode {
  try {
    return window.localStorage.getItem(EARNING_MODE_STORAGE_KEY) === 'premium' ? 'premium' : 'free';
  } catch {
    return 'free';
  }
}

export function initialTapEngineState(): TapEngineState {
  return { sessionId: null, sessionMode: null, localTaps: 0, earningMode: readStoredEarningMode(), modeResolved: false, unconfirmedBatch: null };
}

function reduce(state: TapEngineState, action: TapEngineAction): TapEngineState {
  switch (action.type) {
    case 'drop-session':
      return { ...state, sessionId: null, sessionMode: null, localTaps: 0, unconfirmedBatch: null };
    case 'force-reset':
      return { ...state, sessionId: null, sessionMode: null, localTaps: 0, earningMode: 'free', unconfirmedBatch: null };
    case 'sign-out':
      return { sessionId: null, sessionMode: null, localTaps: 0, earningMode: 'free', modeResolved: false, unconfirmedBatch: null };
    case 'update':
      return { ...state, ...action.patch };
    case 'apply':
      return { ...state, ...action.change(state) };
  }
}

export function tapEngineReducer(state: TapEngineState, action: TapEngineAction): TapEngineState {
  const next = reduce(state, action);
  // A batch belongs to its session: once that session is gone, so is the batch.
  if (next.unconfirmedBatch && next.unconfirmedBatch.sessionId !== next.sessionId) return { ...next, unconfirmedBatch: null };
  return next;
}

/** The shell's tap state with a stable dispatch; subscribers hear of every change. */
export interface TapEngineStore {
  getState(): TapEngineState;
  dispatch(action: TapEngineAction): void;
  subscribe(listener: () => void): () => void;
}

function sameState(a: TapEngineState, b: TapEngineState): boolean {
  return (
    a.sessionId === b.sessionId &&
    a.sessionMode === b.sessionMode &&
    a.localTaps === b.localTaps &&
    a.earningMode === b.earningMode &&
    a.modeResolved === b.modeResolved &&
    a.unconfirmedBatch === b.unconfirmedBatch
  );
}

export function createTapEngineStore(initial: TapEngineState = initialTapEngineState()): TapEngineStore {
  let state = initial;
  const listeners = new Set<() => void>();
  return {
    getState: () => state,
    dispatch(action) {
      const next = tapEngineReducer(state, action);
      // A change that changes nothing keeps the same object, so no subscriber renders for it.
      if (sameState(state, next)) return;
      state = next;
      for (const listener of [...listeners]) listener();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
  };
}
