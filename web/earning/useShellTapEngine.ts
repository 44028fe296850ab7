// Hosts the tap engine in the main shell: reads the shell's dashboard and
// preferences queries (same keys, so no extra requests) and the service client.
import { useCallback, useMemo, type Dispatch } from 'react';
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { useShellServices } from '../shell/services';
import { dashboardQueryOptions, preferencesQueryOptions, type QueryEnabled } from '../shell/main/shellQueries';
import type { TapEngineAction, TapEngineState } from '../shell/main/tapEngineState';
import { asRecord } from './dashboardData';
import { earningClientOf } from './earningClient';
import { useTapEngine, type TapEngine, type TapEngineUser } from './useTapEngine';

export interface ShellTapEngineInputs {
  user: TapEngineUser | null;
  locked: boolean;
  state: TapEngineState;
  dispatch: Dispatch<TapEngineAction>;
  setActiveTab(key: 'packages'): void;
  /** The shell's own gate for its queries: off once the session has ended. */
  enabled: QueryEnabled;
}

/** The engine, plus the shell's query gate for the screens that fetch on their own. */
export type ShellTapEngine = TapEngine & { queriesEnabled: QueryEnabled };

export function useShellTapEngine({ user, locked, state, dispatch, setActiveTab, enabled }: ShellTapEngineInputs): ShellTapEngine {
  const { client } = useShellServices();
  const queryClient = useQueryClient();
  const dashboardQuery = useQuery(dashboardQueryOptions(client, enabled));
  const preferencesQuery = useQuery(preferencesQueryOptions(client, enabled));
  const earningClient = useMemo(() => earningClientOf(client), [client]);
  const onUpgrade = useCallback(() => setActiveTab('packages'), [setActiveTab]);
  const engine = useTapEngine({
    client: earningClient,
    queryClient,
    user,
    locked,
    state,
    dispatch,
    dashboard: asRecord(dashboardQuery.data),
    dashboardLoading: dashboardQuery.isLoading,
    dashboardUpdatedAt: dashboardQuery.dataUpdatedAt,
    preferences: { data: preferencesQuery.data, isError: preferencesQuery.isError, isSuccess: preferencesQuery.isSuccess },
    onUpgrade,
  });
  return useMemo(() => ({ ...engine, queriesEnabled: enabled }), [engine, enabled]);
}
