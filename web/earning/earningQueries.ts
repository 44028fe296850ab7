// The queries the dashboard reads besides the shell's dashboard poll.
import { queryOptions } from '@tanstack/react-query';
import type { EarningClient } from './earningClient';

const POLL_MS = 30_000;

export const earningQueryKeys = {
  paymentIntents: ['web-payment-intents'] as const,
  withdrawalEligibility: ['web-withdrawal-eligibility'] as const,
};

export function paymentIntentsQueryOptions(client: Pick<EarningClient, 'paymentIntents'>) {
  return queryOptions({
    queryKey: earningQueryKeys.paymentIntents,
    queryFn: () => client.paymentIntents(),
    refetchInterval: POLL_MS,
  });
}

export function withdrawalEligibilityQueryOptions(client: Pick<EarningClient, 'withdrawalEligibility'>) {
  return queryOptions({
    queryKey: earningQueryKeys.withdrawalEligibility,
    queryFn: () => client.withdrawalEligibility(),
    refetchInterval: POLL_MS,
  });
}
