// The main page's session restore: taken over from the page when it started one,
// and, when the service could not be asked, tried again after 2, 4, 8… s up to a
// minute, at once on "Try again", on window focus and on the browser's online
// event, with the stored session kept throughout.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useServices } from '../shell/services';
import { retryDelayMs } from '../shell/retryDelay';
import { restoreSession, type RestoreResult, type SignedInUser } from './sessionFlows';
import { takeStartedRestore } from './startedRestore';

export interface RestoreState {
  restoring: boolean;
  /** Why the last attempt failed, while it may pass; null otherwise. */
  problem: unknown;
  /** Tries again at once, unless an attempt is under way. */
  retryNow(): void;
}

interface RestoreTargets {
  setUser(user: SignedInUser | null): void;
  setLocked(locked: boolean): void;
}

export function useSessionRestore({ setUser, setLocked }: RestoreTargets): RestoreState {
  const services = useServices();
  const [restoring, setRestoring] = useState(true);
  const [problem, setProblem] = useState<unknown>(null);
  const retryNowRef = useRef<() => void>(() => undefined);

  useEffect(() => {
    let alive = true;
    let inFlight = false;
    let attempt = 0;
    let timer: ReturnType<typeof setTimeout> | undefined;

    const settle = (result: RestoreResult) => {
      if (!alive) return;
      inFlight = false;
      if (result.user) {
        setUser(result.user);
      } else if (result.route !== null) {
        setUser(null);
        setLocked(true);
        services.replaceRoute(result.route);
      } else {
        setProblem(result.problem);
        timer = setTimeout(retry, retryDelayMs(attempt));
        attempt += 1;
        return;
      }
      setProblem(null);
      setRestoring(false);
      stopListening();
    };
    const run = (restore: Promise<RestoreResult>) => {
      inFlight = true;
      void restore.then(settle);
    };
    function retry() {
      if (!alive || inFlight) return;
      clearTimeout(timer);
      run(restoreSession({ ...services, hash: window.location.hash }));
    }
    const onWake = () => {
      if (timer !== undefined) retry();
    };
    function stopListening() {
      window.removeEventListener('focus', onWake);
      window.removeEventListener('online', onWake);
    }
    window.addEventListener('focus', onWake);
    window.addEventListener('online', onWake);
    retryNowRef.current = retry;
    run(takeStartedRestore() ?? restoreSession({ ...services, hash: window.location.hash }));
    return () => {
      alive = false;
      clearTimeout(timer);
      stopListening();
    };
    // The restore runs once per mount, with the services of that mount.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const retryNow = useCallback(() => retryNowRef.current(), []);
  return { restoring, problem, retryNow };
}
