// Hosts the tap engine in the main shell: reads the shell's dashboard and
// preferences queries (same keys, so no extra requests) and the service client.
import { useCallback, type Dispatch } from 'react';
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { useServices } from '../shell/services';
import { dashboardQueryOptions, preferencesQueryOptions, type QueryEnabled } from '../shell/sharedQueries';
import type { TapEngineAction, TapEngineState } from './tapEngineState';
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

export type ShellTapEngine = TapEngine;

export function useShellTapEngine({ user, locked, state, dispatch, setActiveTab, enabled }: ShellTapEngineInputs): ShellTapEngine {
  const { client, connection } = useServices();
  const queryClient = useQueryClient();
  const dashboardQuery = useQuery(dashboardQueryOptions(client, enabled));
  const preferencesQuery = useQuery(preferencesQueryOptions(client, enabled));
  const onUpgrade = useCallback(() => setActiveTab('packages'), [setActiveTab]);
  return useTapEngine({
    client,
    queryClient,
    user,
    locked,
    state,
    dispatch,
    dashboard: dashboardQuery.data ?? null,
    dashboardLoading: dashboardQuery.isLoading,
    dashboardUpdatedAt: dashboardQuery.dataUpdatedAt,
    preferences: { data: preferencesQuery.data, isError: preferencesQuery.isError, isSuccess: preferencesQuery.isSuccess },
    onUpgrade,
    connection,
  });
}
