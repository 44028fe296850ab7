// The signed-in session of the main page: restore at start, the session poll
// (user updates and forced sign-out) and sign-out on request.
import { useCallback, useEffect, useRef, useState } from 'react';
import { hashKey, useQuery, useQueryClient } from '@tanstack/react-query';
import type { MeResponse } from '../client';
import { useServices } from '../shell/services';
import { isFrozenUser } from '../shell/frozen';
import { sessionStatusQueryOptions, sharedKeys, type QueryEnabled } from '../shell/sharedQueries';
import type { TapEngineStore } from '../earning/tapEngineState';
import type { FrameLayers } from './frameLayers';
import { forceSignOut, signOut, type SignedInUser } from './sessionFlows';
import { shouldForceSignOut } from './sessionRules';
import { useSessionRestore, type RestoreState } from './useSessionRestore';

export interface SessionLifecycle {
  restoring: boolean;
  /** The restore at start, with its retries while the service can't be asked. */
  restore: RestoreState;
  user: SignedInUser | null;
  setUser(user: SignedInUser): void;
  locked: boolean;
  setLocked(locked: boolean): void;
  /** The gate of every signed-in query: checked when a fetch would start. */
  enabled: QueryEnabled;
  signOut(): void;
}

interface LifecycleInputs {
  tapStore: TapEngineStore;
  layers: FrameLayers;
  /** Called by sign-out on request, after the tap engine is reset. */
  onSignedOut(): void;
}

export function useSessionLifecycle({ tapStore, layers, onSignedOut }: LifecycleInputs): SessionLifecycle {
  const services = useServices();
  const queryClient = useQueryClient();
  const [user, setUserState] = useState<SignedInUser | null>(null);
  const [locked, setLocked] = useState(true);
  const restore = useSessionRestore({ setUser: setUserState, setLocked });

  // Set the moment a sign-out resets the shell. Emptying the cache re-renders the
  // queries before React has applied the reset state, and they must not fetch again.
  // The check is made when a fetch would start, so a render left over from before
  // the reset cannot start one either.
  const sessionEnded = useRef(false);
  const signedIn = user !== null && !sessionEnded.current;
  const sessionLive = useCallback(() => !sessionEnded.current, []);
  const enabled = signedIn ? sessionLive : false;

  const endSession = useCallback((tapReset: 'force-reset' | 'sign-out') => {
    sessionEnded.current = true;
    setUserState(null);
    setLocked(true);
    tapStore.dispatch({ type: tapReset });
  }, [tapStore]);

  useSessionPoll({ enabled, signedIn, setUser: setUserState, tapStore, endSession });

  const runSignOut = useCallback(() => {
    void signOut({
      ...services,
      queryClient,
      disconnectWallet: layers.disconnectWallet,
      resetShell: () => {
        endSession('sign-out');
        onSignedOut();
      },
    });
  }, [services, queryClient, layers, endSession, onSignedOut]);

  return { restoring: restore.restoring, restore, user, setUser: setUserState, locked, setLocked, enabled, signOut: runSignOut };
}

interface PollInputs {
  enabled: QueryEnabled;
  signedIn: boolean;
  setUser(user: SignedInUser): void;
  tapStore: TapEngineStore;
  endSession(tapReset: 'force-reset'): void;
}

/** The session poll: a polled user replaces the shell's; a fatal error ends the session. */
function useSessionPoll({ enabled, signedIn, setUser, tapStore, endSession }: PollInputs): void {
  const services = useServices();
  const queryClient = useQueryClient();
  const sessionQuery = useQuery(sessionStatusQueryOptions(services.client, enabled));

  // Every polled user replaces the shell's, even one equal to the last poll's
  // (the shell's may have changed in between). Taken from the cache's own
  // events: a poll that changes nothing then re-renders nothing, where reading
  // the query's update time here would re-render the whole frame every round.
  // A frozen account loses its open tap session and unsent taps.
  useEffect(() => {
    const apply = (status: MeResponse | undefined) => {
      const polled = status?.user;
      if (!polled) return;
      setUser(polled);
      if (isFrozenUser(polled)) tapStore.dispatch({ type: 'drop-session' });
    };
    const sessionHash = hashKey(sharedKeys.sessionStatus());
    apply(queryClient.getQueryData<MeResponse>(sharedKeys.sessionStatus()));
    return queryClient.getQueryCache().subscribe((event) => {
      if (event.type === 'updated' && event.action.type === 'success' && event.query.queryHash === sessionHash) {
        apply(event.query.state.data as MeResponse | undefined);
      }
    });
  }, [queryClient, setUser, tapStore]);

  const signedInRef = useRef(signedIn);
  signedInRef.current = signedIn;
  useEffect(() => {
    if (!signedInRef.current || !shouldForceSignOut(sessionQuery.error)) return;
    forceSignOut({
      tokenStore: services.tokenStore,
      unlockTokenStore: services.unlockTokenStore,
      queryClient,
      resetShell: () => endSession('force-reset'),
      replaceRoute: services.replaceRoute,
    });
  }, [sessionQuery.error, sessionQuery.errorUpdatedAt, services, queryClient, endSession]);
}
