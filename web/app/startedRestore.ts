// The main page starts restoring the session as its first script runs, while
// the shell's own scripts are still loading; the shell takes that restore on
// its first mount instead of starting one of its own.
import { restoreSession, type RestoreDeps, type RestoreResult } from './sessionFlows';

let started: Promise<RestoreResult> | null = null;

export function startSessionRestore(deps: RestoreDeps): Promise<RestoreResult> {
  started = restoreSession(deps);
  return started;
}

/** The restore started for this page, handed out once; a later mount restores for itself. */
export function takeStartedRestore(): Promise<RestoreResult> | null {
  const restore = started;
  started = null;
  return restore;
}
