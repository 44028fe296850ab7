// A package press: re-read the offer, decide on the fresh data, confirm the user's identity
// for an upgrade or a downgrade, then create the payment (or apply the downgrade).
import { useMutation, useQueryClient } from '@tanstack/react-query';
import type { ClientPackages } from '../client';
import { failureText, sharedKeys, useAccountFrozen, useClient } from '../shell';
import type { PendingDowngrade } from './DowngradeDialog';
import { existingIntentId, useConfirmIdentity, type OpenExisting } from './flowSupport';
import { notices } from './notices';
import { activePackageAmount, amountValid, availableRange, packageAction, targetAmount } from './packageRules';
import type { CatalogFlowState } from './useCatalogFlows';

export const UPGRADE_REASON = 'Confirm your password before upgrading your package.';
export const DOWNGRADE_REASON = 'Confirm your password before downgrading your package.';

interface PackageChange {
  packageKey: string;
  customAmount?: number;
  paymentTokenId?: string;
}

// What a changed package moves: balances, payments, withdrawals and the history.
const CHANGED_BY_A_PACKAGE = [
  sharedKeys.clientPackages,
  sharedKeys.dashboard,
  sharedKeys.paymentIntents,
  sharedKeys.withdrawals,
  sharedKeys.withdrawalEligibility,
  sharedKeys.history,
];

function usePackageMutation(state: CatalogFlowState, openExisting: OpenExisting) {
  const client = useClient();
  const queryClient = useQueryClient();
  const { setNotice, setOpenIntent, setPendingDowngrade } = state;
  return useMutation({
    mutationFn: (change: PackageChange) => client.createPackagePaymentIntent(change),
    onMutate: () => setNotice(null),
    onSuccess: async (result) => {
      if (result.action === 'changed') {
        setPendingDowngrade(null);
        setOpenIntent(null);
        await Promise.all(CHANGED_BY_A_PACKAGE.map((key) => queryClient.invalidateQueries({ queryKey: key() })));
        setNotice(result.withdrawalRequest ? notices.packageDowngraded() : notices.packageChanged());
        return;
      }
      setNotice(null);
      setOpenIntent(result.paymentIntent ?? null);
    },
    onError: async (error) => {
      setPendingDowngrade(null);
      const existing = existingIntentId(error);
      if (existing) return openExisting(existing, 'package');
      const text = failureText(error);
      setNotice(text.toLowerCase().includes('withdrawal wallet') ? notices.withdrawalAddressNeeded() : notices.packageChangeFailed(text));
    },
  });
}

export function usePackageFlow(
  state: CatalogFlowState,
  openExisting: OpenExisting,
  checkOffer: (check: () => Promise<void>) => Promise<void>,
) {
  const client = useClient();
  const queryClient = useQueryClient();
  const frozen = useAccountFrozen();
  const confirmIdentity = useConfirmIdentity();
  const packageMutation = usePackageMutation(state, openExisting);
  const { setNotice, setPendingDowngrade } = state;

  const decidePackage = async (fresh: ClientPackages, key: string) => {
    const existing = fresh.purchaseEligibility?.existingPaymentIntent?.id;
    if (existing) return openExisting(existing, 'package');
    const plans = fresh.items ?? [];
    const plan = plans.find((p) => p.key === key);
    if (!plan || plan.key === undefined) return setNotice(notices.packageUnavailable());
    const target = targetAmount(plan, state.customText);
    if (plan.isCustom && !amountValid(plan, target)) return setNotice(notices.invalidAmount());
    const { kind, label } = packageAction({
      plan,
      target,
      hasActive: Boolean(fresh.activeUserPackage),
      activeAmount: activePackageAmount(fresh.activeUserPackage, plans),
      range: availableRange(plans),
      creating: false,
    });
    if (kind === 'current') return setNotice(notices.packageActive());
    if (kind === 'unavailable' || kind === 'creating') return setNotice(notices.changeUnavailable(label));
    const customAmount = plan.isCustom ? target : undefined;
    if (kind === 'downgrade') return setPendingDowngrade({ packageKey: plan.key, packageName: plan.name ?? '', customAmount } satisfies PendingDowngrade);
    if (state.paymentTokenId === '') return setNotice(notices.paymentMethodNeeded());
    if (kind === 'upgrade' && !(await confirmIdentity(UPGRADE_REASON))) return;
    packageMutation.mutate({ packageKey: plan.key, customAmount, paymentTokenId: state.paymentTokenId });
  };

  const pressPackage = (key: string) =>
    checkOffer(async () => {
      let fresh: ClientPackages;
      try {
        fresh = await client.clientPackages();
        queryClient.setQueryData(sharedKeys.clientPackages(), fresh);
      } catch (error) {
        return setNotice(notices.couldNotCheckPackage(failureText(error)));
      }
      await decidePackage(fresh, key);
    });

  const confirmDowngrade = async () => {
    const pending = state.pendingDowngrade;
    if (!pending) return;
    if (frozen) {
      setPendingDowngrade(null);
      return setNotice(notices.frozen());
    }
    if (!(await confirmIdentity(DOWNGRADE_REASON))) return;
    packageMutation.mutate({ packageKey: pending.packageKey, customAmount: pending.customAmount });
  };

  return { pressPackage, confirmDowngrade, packageMutation };
}
