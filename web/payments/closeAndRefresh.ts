// How the payment dialog finishes: it goes away at once, and a moment later the
// data a payment changes is read again, even though the dialog is gone by then.
import type { QueryClient } from '@tanstack/react-query';
import { sharedKeys } from '../shell/sharedQueries';

export const REFRESH_DELAY_MS = 350;

export const paymentRefreshKeys = () => [
  sharedKeys.paymentIntents(),
  sharedKeys.clientPackages(),
  sharedKeys.clientBoosts(),
  sharedKeys.withdrawals(),
  sharedKeys.withdrawalEligibility(),
  sharedKeys.dashboard(),
  sharedKeys.history(),
];

export function closeAndRefresh(queryClient: QueryClient, onClear: () => void): void {
  onClear();
  setTimeout(() => {
    for (const queryKey of paymentRefreshKeys()) void queryClient.invalidateQueries({ queryKey });
  }, REFRESH_DELAY_MS);
}
