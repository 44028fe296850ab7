// The tap engine: mode resolution, the automatic session start and the batched
// reporting of taps. Its state lives in the main shell's reducer so tab
// switches and the lock screen keep counted taps; this hook adds the work.
import { useCallback, useEffect, useMemo, useRef, useState, type Dispatch } from 'react';
import type { QueryClient } from '@tanstack/react-query';
import { ApiError } from '../client/ApiError';
import type { ConnectionMonitor } from '../client/connection';
import type { RavelbloomClient } from '../client/RavelbloomClient';
import type { Dashboard, Preferences } from '../client';
import { failureText } from '../shell/errors/failureText';
import { retryDelayMs } from '../shell/retryDelay';
import { sharedKeys } from '../shell/sharedQueries';
import { isTransientFailure } from '../shell/transientFailure';
import { activeFingerCount, activeMultiplier } from './boostRules';
import { dashboardView, type EarningMode } from './dashboardData';
import type { TapEngineAction, TapEngineState, UnconfirmedBatch } from './tapEngineState';
import {
  BATCH_DEBOUNCE_MS,
  otherMode,
  resolveEarningMode,
  sessionStartBlocker,
  sessionStartBody,
  shouldArmBatch,
  tapBatchBody,
  tapsAfterBatch,
  writeStoredEarningMode,
} from './engineRules';

export interface TapEngineUser {
  id?: string;
  status?: string;
}

/** The service calls the engine makes. */
export type TapEngineClient = Pick<RavelbloomClient, 'startTapSession' | 'submitTapBatch' | 'updatePreferences'>;

export interface TapEngineInputs {
  client: TapEngineClient;
  queryClient: QueryClient;
  user: TapEngineUser | null;
  locked: boolean;
  state: TapEngineState;
  dispatch: Dispatch<TapEngineAction>;
  dashboard: Dashboard | null;
  /** The dashboard has no data yet and is fetching its first. */
  dashboardLoading: boolean;
  /** When the dashboard data was last received (ms). */
  dashboardUpdatedAt: number;
  preferences: { data: Preferences | undefined; isError: boolean; isSuccess: boolean };
  onUpgrade(): void;
  /** When it finds the service answering again, a batch waiting for its retry goes at once. */
  connection?: ConnectionMonitor;
  now?: () => number;
  random?: () => number;
}

/** What the tap screen is given. */
export interface TapEngine {
  dashboard: Dashboard | null;
  earningMode: EarningMode;
  localTaps: number;
  activeFingerCount: number;
  activeMultiplier: number;
  tapSessionReady: boolean;
  tapPending: boolean;
  sessionError: string | null;
  onRetrySession(): void;
  onTap(n: number): void;
  onSwitchMode(): void;
  onUpgrade(): void;
}

export function useTapEngine(inputs: TapEngineInputs): TapEngine {
  const { client, queryClient, user, locked, state, dispatch, dashboard, dashboardLoading, dashboardUpdatedAt, preferences, onUpgrade } = inputs;
  const now = inputs.now ?? Date.now;
  const random = inputs.random ?? Math.random;
  const view = dashboardView(dashboard);
  const boosts = dashboard?.activeBoosts;
  const fingers = useMemo(() => activeFingerCount(boosts ?? []), [boosts]);
  const multiplier = useMemo(() => activeMultiplier(boosts ?? []), [boosts]);
  const hasUser = user !== null;
  const userId = user ? (user.id ?? '') : null;
  const frozen = user?.status === 'frozen';
  const hasActivePackage = view.activePackage !== null;
  const activePackageId = view.activePackage?.id;
  const freeModeEnabled = view.freeMode.isEnabled;
  const remainingTotalHits = view.premium.remainingTotalHits;

  const [starting, setStarting] = useState(false);
  const [startFailure, setStartFailure] = useState<{ error: unknown } | null>(null);
  const [tapPending, setTapPending] = useState(false);
  // Bumped when a batch has fully settled, so taps pressed meanwhile get their own timer.
  const [batchSettled, setBatchSettled] = useState(0);
  // After a completed package the dashboard still shows the old counts until it is
  // read again; starting from them would ask for a premium session the service refuses.
  const [completedBefore, setCompletedBefore] = useState<number | null>(null);
  const awaitingFreshDashboard = completedBefore !== null && dashboardUpdatedAt <= completedBefore;
  // Confirmed taps stay shown as pending until the dashboard that counts them
  // arrives, so the remaining figure falls once instead of bouncing back up.
  const [settling, setSettling] = useState<{ count: number; before: number } | null>(null);
  const settlingTaps = settling !== null && dashboardUpdatedAt <= settling.before ? settling.count : 0;
  const startingRef = useRef(false);
  const inFlightRef = useRef(false);
  // After a batch got no usable answer: when it goes again. Failures in a row lengthen the wait.
  const [retryAt, setRetryAtState] = useState<number | null>(null);
  const retryAtRef = useRef<number | null>(null);
  const setRetryAt = useCallback((at: number | null) => {
    // Most presses find no retry waiting; they must not cost the engine a render.
    if (retryAtRef.current === at) return;
    retryAtRef.current = at;
    setRetryAtState(at);
  }, []);
  const failuresInRow = useRef(0);

  const latest = useRef({ state, locked, fingers, client, userId, frozen, dashboardUpdatedAt });
  latest.current = { state, locked, fingers, client, userId, frozen, dashboardUpdatedAt };

  // Mode resolution: settle once per user from the preferences and the dashboard.
  useEffect(() => {
    const decision = resolveEarningMode({
      hasUser,
      resolved: state.modeResolved,
      preferencesFailed: preferences.isError,
      preferencesLoaded: preferences.isSuccess,
      dashboardLoading,
      preferredTapMode: preferences.data?.preferredTapMode,
      hasActivePackage,
      freeModeEnabled,
      earningMode: state.earningMode,
    });
    if (decision.kind === 'unresolve') dispatch({ type: 'update', patch: { modeResolved: false } });
    else if (decision.kind === 'keep') dispatch({ type: 'update', patch: { modeResolved: true } });
    else if (decision.kind === 'resolve') {
      const patch: Partial<TapEngineState> = decision.changed
        ? { localTaps: 0, sessionId: null, sessionMode: null, earningMode: decision.mode, modeResolved: true }
        : { modeResolved: true };
      dispatch({ type: 'update', patch });
      writeStoredEarningMode(decision.mode);
    }
  }, [hasUser, userId, state.modeResolved, preferences.isError, preferences.isSuccess, preferences.data, dashboardLoading, hasActivePackage, freeModeEnabled, state.earningMode, dispatch]);

  const startSession = useCallback(
    async (mode: EarningMode) => {
      let body;
      try {
        body = sessionStartBody({ locked: latest.current.locked, earningMode: mode, activePackageId, freeModeEnabled, nowMs: now(), random: random() });
      } catch (error) {
        setStartFailure({ error });
        return;
      }
      const startedFor = { mode, userId: latest.current.userId };
      startingRef.current = true;
      setStarting(true);
      try {
        const response = await latest.current.client.startTapSession(body);
        const current = latest.current;
        // An answer for a mode or user the engine has since left is dropped; the
        // automatic start then opens a session for the current one.
        if (current.state.earningMode !== startedFor.mode || current.userId !== startedFor.userId || current.frozen) return;
        if (response.id === undefined) throw new Error('Tap session could not be started.');
        const sessionMode: EarningMode = response.mode === 'premium' ? 'premium' : 'free';
        dispatch({ type: 'update', patch: { sessionId: response.id, sessionMode, earningMode: sessionMode } });
        writeStoredEarningMode(sessionMode);
      } catch (error) {
        setStartFailure({ error });
      } finally {
        startingRef.current = false;
        setStarting(false);
      }
    },
    [activePackageId, freeModeEnabled, dispatch, now, random],
  );

  // Automatic session start.
  useEffect(() => {
    const blocker = sessionStartBlocker({
      locked,
      hasUser,
      frozen,
      modeResolved: state.modeResolved,
      hasSession: state.sessionId !== null,
      starting: starting || startingRef.current,
      startFailed: startFailure !== null,
      dashboardLoading,
      awaitingFreshDashboard,
      earningMode: state.earningMode,
      freeModeEnabled,
      hasActivePackage,
      remainingTotalHits,
    });
    if (blocker === null) void startSession(state.earningMode);
  }, [locked, hasUser, frozen, state.modeResolved, state.sessionId, starting, startFailure, dashboardLoading, awaitingFreshDashboard, state.earningMode, freeModeEnabled, hasActivePackage, remainingTotalHits, startSession]);

  /** The batch to send: the unconfirmed one again, else a new one of every local tap. */
  const nextBatch = useCallback((sessionId: string): UnconfirmedBatch | null => {
    const { state: current, fingers: fingerCount } = latest.current;
    if (current.unconfirmedBatch) return current.unconfirmedBatch;
    if (current.localTaps <= 0) return null;
    const batch = { sessionId, body: tapBatchBody(current.localTaps, fingerCount, now(), random()) };
    dispatch({ type: 'update', patch: { unconfirmedBatch: batch } });
    return batch;
  }, [dispatch, now, random]);

  /** No usable answer: the same batch goes again later. A refusal: the service counted nothing, and the taps wait for the next press. */
  const batchFailed = useCallback((batch: UnconfirmedBatch, error: unknown) => {
    if (error instanceof ApiError && !isTransientFailure(error)) {
      dispatch({ type: 'apply', change: (s) => (s.unconfirmedBatch === batch ? { unconfirmedBatch: null } : {}) });
      setRetryAt(null);
      return;
    }
    setRetryAt(now() + retryDelayMs(failuresInRow.current));
    failuresInRow.current += 1;
  }, [dispatch, now, setRetryAt]);

  const submitBatch = useCallback(
    async () => {
      const { state: current, locked: isLocked, client: service } = latest.current;
      const sessionId = current.sessionId;
      if (isLocked || sessionId === null) return;
      const batch = nextBatch(sessionId);
      if (!batch) return;
      const count = batch.body.rawTapCount;
      inFlightRef.current = true;
      setTapPending(true);
      setRetryAt(null);
      let completed = false;
      try {
        const response = await service.submitTapBatch(batch.sessionId, batch.body);
        completed = response.packageCompleted === true;
      } catch (error) {
        // A failed batch is silent: every tap stays counted, and the batch is kept to go again as it is.
        inFlightRef.current = false;
        setTapPending(false);
        batchFailed(batch, error);
        return;
      }
      failuresInRow.current = 0;
      const before = latest.current.dashboardUpdatedAt;
      if (completed) setCompletedBefore(before);
      setSettling((previous) => ({ count: (previous !== null && previous.before >= before ? previous.count : 0) + count, before }));
      dispatch({
        type: 'apply',
        change: (s) => {
          const localTaps = tapsAfterBatch(s.localTaps, count);
          const unconfirmedBatch = s.unconfirmedBatch === batch ? null : s.unconfirmedBatch;
          return completed && s.sessionId === sessionId ? { localTaps, unconfirmedBatch, sessionId: null, sessionMode: null } : { localTaps, unconfirmedBatch };
        },
      });
      await Promise.all([
        queryClient.invalidateQueries({ queryKey: sharedKeys.dashboard() }),
        completed ? queryClient.invalidateQueries({ queryKey: sharedKeys.withdrawalEligibility() }) : undefined,
      ]).catch(() => undefined);
      inFlightRef.current = false;
      setTapPending(false);
      setBatchSettled((n) => n + 1);
    },
    [dispatch, queryClient, nextBatch, batchFailed, setRetryAt],
  );

  // Batch scheduling: every change re-arms the debounce; after a failure the retry's own time applies instead.
  useEffect(() => {
    if (!shouldArmBatch({ locked, frozen, sessionId: state.sessionId, localTaps: state.localTaps, inFlight: inFlightRef.current })) return;
    const delay = retryAt === null ? BATCH_DEBOUNCE_MS : Math.max(retryAt - now(), 0);
    const timer = setTimeout(() => void submitBatch(), delay);
    return () => clearTimeout(timer);
  }, [state.localTaps, state.sessionId, frozen, locked, batchSettled, retryAt, submitBatch, now]);

  // The shell found the service answering again: a batch waiting for its retry need not wait longer.
  const connection = inputs.connection;
  useEffect(() => {
    if (!connection) return;
    return connection.subscribe(() => {
      if (connection.getState() === 'online' && retryAtRef.current !== null) setRetryAt(0);
    });
  }, [connection, setRetryAt]);

  const onTap = useCallback(
    (n: number) => {
      if (!(n > 0)) return;
      // A press clears a failed batch's wait: it goes again with the debounce after this press.
      setRetryAt(null);
      dispatch({ type: 'apply', change: (s) => ({ localTaps: s.localTaps + n }) });
    },
    [dispatch, setRetryAt],
  );

  const onSwitchMode = useCallback(() => {
    if (latest.current.frozen || inFlightRef.current) return;
    const next = otherMode(latest.current.state.earningMode);
    setStartFailure(null);
    setSettling(null);
    // Taps not yet sent belong to the old session and are dropped with it.
    setRetryAt(null);
    dispatch({ type: 'update', patch: { localTaps: 0, sessionId: null, sessionMode: null, earningMode: next, unconfirmedBatch: null } });
    writeStoredEarningMode(next);
    latest.current.client
      .updatePreferences({ preferredTapMode: next })
      .then(() => queryClient.invalidateQueries({ queryKey: sharedKeys.preferences() }))
      .catch(() => undefined);
  }, [dispatch, queryClient, setRetryAt]);

  const onRetrySession = useCallback(() => setStartFailure(null), []);

  const earningMode = state.earningMode;
  const localTaps = state.localTaps + settlingTaps;
  const tapSessionReady = state.sessionId !== null && state.sessionMode === state.earningMode;
  const sessionError = startFailure ? failureText(startFailure.error) : null;
  // The same object while nothing shown has changed, so screens reading it can skip a render.
  return useMemo(
    () => ({
      dashboard,
      earningMode,
      localTaps,
      activeFingerCount: fingers,
      activeMultiplier: multiplier,
      tapSessionReady,
      tapPending,
      sessionError,
      onRetrySession,
      onTap,
      onSwitchMode,
      onUpgrade,
    }),
    [dashboard, earningMode, localTaps, fingers, multiplier, tapSessionReady, tapPending, sessionError, onRetrySession, onTap, onSwitchMode, onUpgrade],
  );
}
