// The four queries both sections read, and the client and services behind them.
import { useQuery } from '@tanstack/react-query';
import { preferencesQueryOptions, profileQueryOptions, publicSettingsQueryOptions, securityQueryOptions } from './keys';
import { useSettingsClient } from './useSettingsClient';

export function useSettingsData() {
  const client = useSettingsClient();
  return {
    profile: useQuery(profileQueryOptions(client)),
    security: useQuery(securityQueryOptions(client)),
    preferences: useQuery(preferencesQueryOptions(client)),
    publicSettings: useQuery(publicSettingsQueryOptions(client)),
  };
}

export type SettingsData = ReturnType<typeof useSettingsData>;
