// The four queries both sections read.
import { useQuery } from '@tanstack/react-query';
import { preferencesQueryOptions, useClient, useSessionGate } from '../shell';
import { profileQueryOptions, publicSettingsQueryOptions, securityQueryOptions } from './keys';

export function useSettingsData() {
  const client = useClient();
  const enabled = useSessionGate();
  return {
    profile: useQuery(profileQueryOptions(client, enabled)),
    security: useQuery(securityQueryOptions(client, enabled)),
    preferences: useQuery(preferencesQueryOptions(client, enabled)),
    publicSettings: useQuery(publicSettingsQueryOptions(client)),
  };
}

export type SettingsData = ReturnType<typeof useSettingsData>;
