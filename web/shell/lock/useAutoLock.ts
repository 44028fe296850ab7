import { useEffect, type MutableRefObject } from 'react';
import { screenLockTimeoutMs } from './lockSettings';

export const IDLE_CHECK_INTERVAL_MS = 5000;
/** Even "Immediately" waits this long while the window stays in front. */
const MIN_IDLE_MS = 60_000;
const ACTIVITY_EVENTS = ['pointerdown', 'keydown', 'mousemove', 'wheel', 'touchstart'] as const;

export interface ActivityClock {
  lastActivity: number;
  awaySince: number | null;
}

interface AutoLockOptions {
  active: boolean;
  timeout: string;
  clock: MutableRefObject<ActivityClock>;
  lockNow: () => void;
}

/**
 * Locks after the chosen time away or idle. Listeners and the idle check exist
 * only while `active` (lock on, ready and unlocked), so a locked or disabled
 * lock costs nothing.
 */
export function useAutoLock({ active, timeout, clock, lockNow }: AutoLockOptions): void {
  useEffect(() => {
    if (!active) return undefined;
    const limit = screenLockTimeoutMs(timeout);
    const state = clock.current;

    const onActivity = () => {
      if (state.awaySince === null) state.lastActivity = Date.now();
    };
    const goAway = () => {
      if (state.awaySince === null) state.awaySince = Date.now();
      if (limit === 0) lockNow();
    };
    const comeBack = () => {
      const awaySince = state.awaySince;
      state.awaySince = null;
      if (awaySince !== null && Date.now() - awaySince >= limit) lockNow();
      else state.lastActivity = Date.now();
    };
    const onVisibility = () => (document.visibilityState === 'hidden' ? goAway() : comeBack());
    const idleCheck = () => {
      if (state.awaySince === null && Date.now() - state.lastActivity >= Math.max(limit, MIN_IDLE_MS)) lockNow();
    };

    for (const name of ACTIVITY_EVENTS) window.addEventListener(name, onActivity, { passive: true });
    document.addEventListener('visibilitychange', onVisibility);
    window.addEventListener('blur', goAway);
    window.addEventListener('focus', comeBack);
    const timer = window.setInterval(idleCheck, IDLE_CHECK_INTERVAL_MS);
    return () => {
      for (const name of ACTIVITY_EVENTS) window.removeEventListener(name, onActivity);
      document.removeEventListener('visibilitychange', onVisibility);
      window.removeEventListener('blur', goAway);
      window.removeEventListener('focus', comeBack);
      window.clearInterval(timer);
    };
  }, [active, timeout, clock, lockNow]);
}
