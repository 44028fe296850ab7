// How long to wait before trying again after a failure that may pass by itself
// (no answer, a time-out, a busy or failing service): 2 s, then twice as long each
// time, never more than a minute.

const FIRST_MS = 2_000;
const LONGEST_MS = 60_000;

/** The wait before retry number `attempt` (0 for the first retry). */
export function retryDelayMs(attempt: number): number {
  return Math.min(FIRST_MS * 2 ** Math.max(0, Math.floor(attempt)), LONGEST_MS);
}
