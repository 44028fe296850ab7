// One timer behind every repeating poll of the document (the query cache's
// refetch intervals, the keep-alive, the maintenance check). Each poll keeps
// its own period, but every period counts from one shared origin (the first
// poll's start, while any poll runs), so polls
// with the same period, or with periods that divide each other (30 s, 60 s,
// 120 s), fall due at the same instants and an idle window wakes once per
// instant instead of once per timer. Each poll still runs once per period.
import type { TimeoutProvider } from '@tanstack/react-query';

export type TickId = number;

export interface SharedTick {
  setInterval(callback: () => void, periodMs: number): TickId;
  clearInterval(id: TickId | undefined): void;
}

interface Entry {
  callback: () => void;
  period: number;
  due: number;
}

// Timers fire a little late; polls due within this much of a wake-up run in it.
const SAME_WAKE_MS = 25;

/**
 * A poll that joins runs first at the shared instant nearest one period from
 * now (between half a period and one and a half periods away), then once per
 * period; so over time it runs exactly as often as its own setInterval would.
 */
export function createSharedTick(now: () => number = () => Date.now()): SharedTick {
  let origin = 0;
  const entries = new Map<TickId, Entry>();
  let nextId = 1;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let timerDue = Infinity;

  const schedule = () => {
    let due = Infinity;
    for (const entry of entries.values()) due = Math.min(due, entry.due);
    if (due === timerDue) return;
    if (timer !== undefined) clearTimeout(timer);
    timer = undefined;
    timerDue = due;
    if (due !== Infinity) timer = setTimeout(wake, Math.max(0, due - now()));
  };

  const wake = () => {
    timer = undefined;
    timerDue = Infinity;
    const at = now();
    for (const [id, entry] of [...entries]) {
      if (entry.due > at + SAME_WAKE_MS) continue;
      // Like setInterval, a late wake-up does not run missed periods again.
      while (entry.due <= at + SAME_WAKE_MS) entry.due += entry.period;
      if (!entries.has(id)) continue; // cleared by an earlier callback of this wake-up
      try {
        entry.callback();
      } catch (error) {
        // One failing poll must not stop the others; report it like a timer would.
        queueMicrotask(() => {
          throw error;
        });
      }
    }
    schedule();
  };

  return {
    setInterval(callback, periodMs) {
      const period = Math.max(1, periodMs);
      const at = now();
      if (entries.size === 0) origin = at;
      const due = origin + Math.ceil((at + period / 2 - origin) / period) * period;
      const id = nextId++;
      entries.set(id, { callback, period, due });
      schedule();
      return id;
    },
    clearInterval(id) {
      if (id === undefined || !entries.delete(id)) return;
      schedule();
    },
  };
}

/** The document's shared tick. */
export const sharedTick: SharedTick = createSharedTick();

/** The query cache's timers: one-off timeouts as usual, repeating ones on the shared tick. */
export function sharedTickTimeoutProvider(tick: SharedTick = sharedTick): TimeoutProvider<number | ReturnType<typeof setTimeout>> {
  return {
    setTimeout: (callback, delay) => setTimeout(callback, delay),
    clearTimeout: (id) => clearTimeout(id as ReturnType<typeof setTimeout>),
    setInterval: (callback, delay) => tick.setInterval(callback, delay),
    clearInterval: (id) => tick.clearInterval(id as number),
  };
}
