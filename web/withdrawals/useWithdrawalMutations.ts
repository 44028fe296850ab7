// The three address mutations and the withdrawal request. Each first asks for identity
// confirmation where required and refuses while the account is frozen, so nothing is sent then.
import { useMutation, useQueryClient, type QueryKey } from '@tanstack/react-query';
import type { PaymentIntent } from '../client';
import { FROZEN_ACCOUNT_MESSAGE, sharedKeys, useAccountFrozen, useClient } from '../shell';
import { useWebAppLock } from '../shell/lock/appLockContext';
import { withdrawalKeys } from './keys';
import { SETTINGS_CONFIRM_REASON, WITHDRAWAL_CONFIRM_REASON } from './texts';

export interface AddressChange {
  walletAddress: string;
  chainKey: string;
}

export interface WithdrawalCreate {
  sourceType: string;
  sourceId: string;
  twoFactorCode: string;
  paymentTokenId: string | undefined;
}

export interface MutationCallbacks {
  onAddressSaved(): void;
  onCreateAnswered(): void;
  onFeeIntent(intent: PaymentIntent): void;
}

function useInvalidate() {
  const queryClient = useQueryClient();
  return (...keys: QueryKey[]) => Promise.all(keys.map((queryKey) => queryClient.invalidateQueries({ queryKey })));
}

export function useWithdrawalMutations({ onAddressSaved, onCreateAnswered, onFeeIntent }: MutationCallbacks) {
  const client = useClient();
  const frozen = useAccountFrozen();
  const { requireRecentUnlock } = useWebAppLock();
  const invalidate = useInvalidate();
  const refuseWhileFrozen = () => {
    if (frozen) throw new Error(FROZEN_ACCOUNT_MESSAGE);
  };

  const changeAddress = useMutation({
    mutationFn: async ({ walletAddress, chainKey }: AddressChange) => {
      await requireRecentUnlock(SETTINGS_CONFIRM_REASON);
      refuseWhileFrozen();
      return client.requestWithdrawalWalletChange({ walletAddress: walletAddress.trim(), chainKey: chainKey || undefined });
    },
    onSuccess: async () => {
      onAddressSaved();
      await invalidate(withdrawalKeys.wallet(), sharedKeys.withdrawalEligibility());
    },
  });

  const cancelChange = useMutation({
    mutationFn: async (requestId: string) => {
      refuseWhileFrozen();
      return client.cancelWithdrawalWalletChange(requestId);
    },
    onSuccess: () => invalidate(withdrawalKeys.wallet(), sharedKeys.withdrawalEligibility()),
  });

  const updateNetwork = useMutation({
    mutationFn: async (chainKey: string) => {
      await requireRecentUnlock(SETTINGS_CONFIRM_REASON);
      refuseWhileFrozen();
      return client.updateWithdrawalWalletNetwork(chainKey);
    },
    onSuccess: () => invalidate(withdrawalKeys.wallet(), sharedKeys.withdrawalEligibility(), sharedKeys.withdrawals()),
  });

  const create = useMutation({
    mutationFn: async ({ sourceType, sourceId, twoFactorCode, paymentTokenId }: WithdrawalCreate) => {
      await requireRecentUnlock(WITHDRAWAL_CONFIRM_REASON);
      refuseWhileFrozen();
      return client.createWithdrawal({ sourceType, sourceId, twoFactorCode: twoFactorCode.trim() || undefined, paymentTokenId });
    },
    onSuccess: async (result) => {
      onCreateAnswered();
      if (result.action === 'fee_payment_required') {
        // The withdrawal exists only once the fee is paid: the lists refresh when the payment closes.
        if (result.paymentIntent) onFeeIntent(result.paymentIntent);
        await invalidate(sharedKeys.paymentIntents());
        return;
      }
      await invalidate(sharedKeys.withdrawals(), sharedKeys.withdrawalEligibility(), sharedKeys.dashboard(), sharedKeys.history(), sharedKeys.paymentIntents());
    },
  });

  return { changeAddress, cancelChange, updateNetwork, create };
}

export type WithdrawalMutations = ReturnType<typeof useWithdrawalMutations>;
