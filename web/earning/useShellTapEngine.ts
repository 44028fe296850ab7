// Hosts the tap engine in the main shell: reads the shell's dashboard and
// preferences queries (same keys, so no extra requests) and the service client.
import { useCallback, useMemo, type Dispatch } from 'react';
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { useShellServices } from '../shell/services';
import { dashboardQueryOptions, preferencesQueryOptions } from '../shell/main/shellQueries';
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
}

export function useShellTapEngine({ user, locked, state, dispatch, setActiveTab }: ShellTapEngineInputs): TapEngine {
  const { client } = useShellServices();
  const queryClient = useQueryClient();
  const signedIn = user !== null;
  const dashboardQuery = useQuery(dashboardQueryOptions(client, signedIn));
  const preferencesQuery = useQuery(preferencesQueryOptions(client, signedIn));
  const earningClient = useMemo(() => earningClientOf(client), [client]);
  const onUpgrade = useCallback(() => setActiveTab('packages'), [setActiveTab]);
  return useTapEngine({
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
}
