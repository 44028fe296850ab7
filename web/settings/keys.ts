// Query keys and options of the settings screen; mutations invalidate through these.
import { queryOptions } from '@tanstack/react-query';
import { readAccount, readPreferences, readPublicSettings, readSecurity, type SettingsClient } from './settingsClient';

export const settingsKeys = {
  profile: ['web-profile'] as const,
  security: ['web-security'] as const,
  preferences: ['web-preferences'] as const,
  publicSettings: ['public-settings'] as const,
  dashboard: ['web-dashboard'] as const,
  withdrawalEligibility: ['web-withdrawal-eligibility'] as const,
};

export const profileQueryOptions = (client: SettingsClient) =>
  queryOptions({ queryKey: settingsKeys.profile, queryFn: async () => readAccount(await client.me()) });

export const securityQueryOptions = (client: SettingsClient) =>
  queryOptions({ queryKey: settingsKeys.security, queryFn: async () => readSecurity(await client.security()) });

export const preferencesQueryOptions = (client: SettingsClient) =>
  queryOptions({ queryKey: settingsKeys.preferences, queryFn: async () => readPreferences(await client.preferences()) });

export const publicSettingsQueryOptions = (client: SettingsClient) =>
  queryOptions({ queryKey: settingsKeys.publicSettings, queryFn: async () => readPublicSettings(await client.publicSettings()), staleTime: 300_000 });
