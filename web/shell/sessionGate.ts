// Whether signed-in queries may fetch. The main page turns it off the moment a
// sign-out starts, so a screen's queries don't fetch again while the cache is
// emptied. Screens pass it as their queries' `enabled`.
import { createContext, useContext } from 'react';
import type { QueryEnabled } from './sharedQueries';

export const SessionGateContext = createContext<QueryEnabled>(true);

export function useSessionGate(): QueryEnabled {
  return useContext(SessionGateContext);
}
