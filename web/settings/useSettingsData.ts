// The settings screen's queries; each card reads only its own, so a section asks for no more
// than it shows.
import { useQuery } from '@tanstack/react-query';
import { preferencesQueryOptions, useClient, useSessionGate } from '../shell';
import { profileQueryOptions, publicSettingsQueryOptions, securityQueryOptions } from './keys';

export function useProfileQuery() {
  return useQuery(profileQueryOptions(useClient(), useSessionGate()));
}

export function useSecurityQuery() {
  return useQuery(securityQueryOptions(useClient(), useSessionGate()));
}

export function usePreferencesData() {
  const client = useClient();
  const enabled = useSessionGate();
  return {
    preferences: useQuery(preferencesQueryOptions(client, enabled)),
    publicSettings: useQuery(publicSettingsQueryOptions(client)),
  };
}
