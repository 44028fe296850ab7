// The queries several features read or invalidate. The shell's own four run
// while a user is signed in and keep running behind the lock and update screens;
// the payment and withdrawal summaries are read by the dashboard and the
// screens that change them. A feature reads them through these options and
// invalidates them through `sharedKeys`, so no key is ever spelt twice.
import { queryOptions } from '@tanstack/react-query';
import type { RavelbloomClient } from '../client/RavelbloomClient';

/** How often the signed-in polls run. */
export const SIGNED_IN_POLL_MS = 30_000;

export const sharedKeys = {
  dashboard: () => ['web-dashboard'] as const,
  sessionStatus: () => ['web-session-status'] as const,
  notificationsPreview: () => ['web-notifications-preview'] as const,
  preferences: () => ['web-preferences'] as const,
  paymentIntents: () => ['web-payment-intents'] as const,
  withdrawalEligibility: () => ['web-withdrawal-eligibility'] as const,
  paymentMethods: () => ['web-client-payment-methods'] as const,
  history: () => ['web-history'] as const,
  clientPackages: () => ['web-client-packages'] as const,
  clientBoosts: () => ['web-client-boosts'] as const,
  withdrawals: () => ['web-withdrawals'] as const,
  notifications: () => ['web-notifications'] as const,
};

/** A fixed flag, or a check made at the moment a fetch would start. */
export type QueryEnabled = boolean | (() => boolean);

export function dashboardQueryOptions(client: Pick<RavelbloomClient, 'dashboard'>, enabled: QueryEnabled = true) {
  return queryOptions({
    queryKey: sharedKeys.dashboard(),
    queryFn: () => client.dashboard(),
    refetchInterval: SIGNED_IN_POLL_MS,
    enabled,
  });
}

export function sessionStatusQueryOptions(client: Pick<RavelbloomClient, 'me'>, enabled: QueryEnabled = true) {
  return queryOptions({
    queryKey: sharedKeys.sessionStatus(),
    queryFn: () => client.me(),
    refetchInterval: SIGNED_IN_POLL_MS,
    refetchOnWindowFocus: true,
    retry: false,
    enabled,
  });
}

export function notificationsPreviewQueryOptions(client: Pick<RavelbloomClient, 'notifications'>, enabled: QueryEnabled = true) {
  return queryOptions({
    queryKey: sharedKeys.notificationsPreview(),
    queryFn: () => client.notifications({ readStatus: 'unread', page: 1, pageSize: 1 }),
    refetchInterval: SIGNED_IN_POLL_MS,
    enabled,
  });
}

export function preferencesQueryOptions(client: Pick<RavelbloomClient, 'preferences'>, enabled: QueryEnabled = true) {
  return queryOptions({
    queryKey: sharedKeys.preferences(),
    queryFn: () => client.preferences(),
    retry: false,
    staleTime: 60_000,
    enabled,
  });
}

export function paymentIntentsQueryOptions(client: Pick<RavelbloomClient, 'paymentIntents'>, enabled: QueryEnabled = true) {
  return queryOptions({
    queryKey: sharedKeys.paymentIntents(),
    queryFn: () => client.paymentIntents(),
    refetchInterval: SIGNED_IN_POLL_MS,
    enabled,
  });
}

export function withdrawalEligibilityQueryOptions(client: Pick<RavelbloomClient, 'withdrawalEligibility'>, enabled: QueryEnabled = true) {
  return queryOptions({
    queryKey: sharedKeys.withdrawalEligibility(),
    queryFn: () => client.withdrawalEligibility(),
    refetchInterval: SIGNED_IN_POLL_MS,
    enabled,
  });
}

/** The latest withdrawal requests: the first page of 8. */
export function withdrawalsQueryOptions(client: Pick<RavelbloomClient, 'withdrawals'>, enabled: QueryEnabled = true) {
  return queryOptions({
    queryKey: sharedKeys.withdrawals(),
    queryFn: () => client.withdrawals({ page: 1, pageSize: 8 }),
    enabled,
  });
}

/** The payment methods as the service sent them; each reader picks what it needs with `select`. */
export function paymentMethodsQueryOptions(client: Pick<RavelbloomClient, 'clientPaymentMethods'>, enabled: QueryEnabled = true) {
  return queryOptions({
    queryKey: sharedKeys.paymentMethods(),
    queryFn: () => client.clientPaymentMethods(),
    enabled,
  });
}
