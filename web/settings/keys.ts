// Query keys and options of the settings screen; mutations invalidate through these and the
// shared keys (dashboard, preferences, withdrawal eligibility).
import { queryOptions } from '@tanstack/react-query';
import type { RavelbloomClient } from '../client/RavelbloomClient';
import type { QueryEnabled } from '../shell/sharedQueries';

export const settingsKeys = {
  profile: () => ['web-profile'] as const,
  security: () => ['web-security'] as const,
  publicSettings: () => ['public-settings'] as const,
};

export const profileQueryOptions = (client: Pick<RavelbloomClient, 'me'>, enabled: QueryEnabled = true) =>
  queryOptions({ queryKey: settingsKeys.profile(), queryFn: () => client.me(), enabled });

export const securityQueryOptions = (client: Pick<RavelbloomClient, 'security'>, enabled: QueryEnabled = true) =>
  queryOptions({ queryKey: settingsKeys.security(), queryFn: () => client.security(), enabled });

export const publicSettingsQueryOptions = (client: Pick<RavelbloomClient, 'publicSettings'>) =>
  queryOptions({ queryKey: settingsKeys.publicSettings(), queryFn: () => client.publicSettings(), staleTime: 300_000 });
