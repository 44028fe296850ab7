// The main page restores the session as its first script runs, before it loads
// the shell; the shell takes that restore over on its first mount instead of
// starting one of its own.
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
