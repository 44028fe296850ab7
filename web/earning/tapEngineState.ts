// The tap engine's state. The signed-in frame creates the store, so tab
// switches and the lock screen don't lose counted taps; the engine's operations
// build on it. It is held outside React state: a press then re-renders only
// what subscribes (the engine and the tap screen), not the whole frame.
import type { EarningMode } from './dashboardData';
import { EARNING_MODE_STORAGE_KEY } from './engineRules';

export type { EarningMode };

export interface TapEngineState {
  sessionId: string | null;
  sessionMode: EarningMode | null;
  localTaps: number;
  earningMode: EarningMode;
  modeResolved: boolean;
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
  return { sessionId: null, sessionMode: null, localTaps: 0, earningMode: readStoredEarningMode(), modeResolved: false };
}

export function tapEngineReducer(state: TapEngineState, action: TapEngineAction): TapEngineState {
  switch (action.type) {
    case 'drop-session':
      return { ...state, sessionId: null, sessionMode: null, localTaps: 0 };
    case 'force-reset':
      return { ...state, sessionId: null, sessionMode: null, localTaps: 0, earningMode: 'free' };
    case 'sign-out':
      return { sessionId: null, sessionMode: null, localTaps: 0, earningMode: 'free', modeResolved: false };
    case 'update':
      return { ...state, ...action.patch };
    case 'apply':
      return { ...state, ...action.change(state) };
  }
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
    a.modeResolved === b.modeResolved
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
