// What the catalog's buttons do: re-read the offer, decide on the fresh data, confirm the
// user's identity for a package change, create the payment (or apply a downgrade), and open an
// already existing payment instead of a second one.
import { useCallback, useContext, useRef } from 'react';
import { useMutation, useQueryClient } from '@tanstack/react-query';
import type { BoostOffer, ClientPackages, PaymentIntent } from '../client';
import { isJsonObject } from '../client';
import { errorText, sharedKeys, useAccountFrozen, useClient, type Notice } from '../shell';
import { WebAppLockContext } from '../shell/lock/appLockContext';
import { reasonText } from './cardLooks';
import { notices } from './notices';
import { activePackageAmount, amountValid, availableRange, packageAction, targetAmount } from './packageRules';
import type { PendingDowngrade } from './DowngradeDialog';

/** The intent the payment dialog is opened for. */
export type OpenIntent = PaymentIntent;

const OPEN_STATUSES = new Set(['pending', 'submitted', 'verifying']);
export const UPGRADE_REASON = 'Confirm your password before upgrading your package.';
export const DOWNGRADE_REASON = 'Confirm your password before downgrading your package.';

interface PackageChange {
  packageKey: string;
  customAmount?: number;
  paymentTokenId?: string;
}

export interface CatalogFlowState {
  paymentTokenId: string;
  customText: string;
  pendingDowngrade: PendingDowngrade | null;
  setNotice(notice: Notice | null): void;
  setOpenIntent(intent: OpenIntent | null): void;
  setPendingDowngrade(pending: PendingDowngrade | null): void;
}

/** The id of an intent that already exists for this purchase, as a refused create names it. */
function existingIntentId(error: unknown): string | null {
  const payload = (error as { payload?: unknown } | null)?.payload;
  if (!isJsonObject(payload)) return null;
  const id = payload.existingPaymentIntentId;
  return typeof id === 'string' && id !== '' ? id : null;
}

/** A refused or cancelled identity confirmation ends the action silently. */
async function confirmed(requireRecentUnlock: (reason: string) => Promise<void>, reason: string): Promise<boolean> {
  try {
    await requireRecentUnlock(reason);
    return true;
  } catch {
    return false;
  }
}

const noConfirmation = async () => undefined;

export function useCatalogFlows(state: CatalogFlowState) {
  const client = useClient();
  const queryClient = useQueryClient();
  const frozen = useAccountFrozen();
  // A frame built without the app lock cannot ask for the password; the service then decides.
  const requireRecentUnlock = useContext(WebAppLockContext)?.requireRecentUnlock ?? noConfirmation;
  const { setNotice, setOpenIntent, setPendingDowngrade } = state;
  // A press while the previous one is still checking the offer is dropped, so one click can
  // never start two purchases.
  const checking = useRef(false);

  const openExisting = useCallback(
    async (intentId: string, kind: 'package' | 'boost') => {
      try {
        const intent = await client.getPaymentIntent(intentId);
        if (intent.status !== undefined && OPEN_STATUSES.has(intent.status)) {
          setNotice(null);
          setOpenIntent(intent);
        } else {
          setNotice(notices.paymentFinalizing(kind));
        }
      } catch (error) {
        setNotice(notices.existingPaymentFailed(error instanceof Error && error.message ? errorText(error) : ''));
      }
    },
    [client, setNotice, setOpenIntent],
  );

  const packageMutation = useMutation({
    mutationFn: (change: PackageChange) => client.createPackagePaymentIntent(change),
    onMutate: () => setNotice(null),
    onSuccess: async (result) => {
      if (result.action === 'changed') {
        setPendingDowngrade(null);
        setOpenIntent(null);
        const keys = [sharedKeys.clientPackages(), sharedKeys.dashboard(), sharedKeys.paymentIntents(), sharedKeys.withdrawals(), sharedKeys.withdrawalEligibility(), sharedKeys.history()];
        await Promise.all(keys.map((queryKey) => queryClient.invalidateQueries({ queryKey })));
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
      const text = errorText(error);
      setNotice(text.toLowerCase().includes('withdrawal wallet') ? notices.withdrawalAddressNeeded() : notices.packageChangeFailed(text));
    },
  });

  const boostMutation = useMutation({
    mutationFn: (purchase: { boostKey: string; paymentTokenId: string }) => client.createBoostPaymentIntent(purchase),
    onSuccess: (intent) => setOpenIntent(intent),
    onError: async (error) => {
      const existing = existingIntentId(error);
      if (existing) return openExisting(existing, 'boost');
      setNotice(notices.boostPurchaseFailed(errorText(error)));
    },
  });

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
    if (kind === 'downgrade') return setPendingDowngrade({ packageKey: plan.key, packageName: plan.name ?? '', customAmount });
    if (state.paymentTokenId === '') return setNotice(notices.paymentMethodNeeded());
    if (kind === 'upgrade' && !(await confirmed(requireRecentUnlock, UPGRADE_REASON))) return;
    packageMutation.mutate({ packageKey: plan.key, customAmount, paymentTokenId: state.paymentTokenId });
  };

  const pressPackage = async (key: string) => {
    if (checking.current) return;
    setNotice(null);
    if (frozen) return setNotice(notices.frozen());
    checking.current = true;
    try {
      let fresh: ClientPackages;
      try {
        fresh = await client.clientPackages();
        queryClient.setQueryData(sharedKeys.clientPackages(), fresh);
      } catch (error) {
        return setNotice(notices.couldNotCheckPackage(errorText(error)));
      }
      await decidePackage(fresh, key);
    } finally {
      checking.current = false;
    }
  };

  const confirmDowngrade = async () => {
    const pending = state.pendingDowngrade;
    if (!pending) return;
    if (frozen) {
      setPendingDowngrade(null);
      return setNotice(notices.frozen());
    }
    if (!(await confirmed(requireRecentUnlock, DOWNGRADE_REASON))) return;
    packageMutation.mutate({ packageKey: pending.packageKey, customAmount: pending.customAmount });
  };

  const decideBoost = async (boosts: BoostOffer[], key: string) => {
    const boost = boosts.find((b) => b.key === key);
    if (!boost || boost.key === undefined) return setNotice(notices.boostUnavailable());
    const eligibility = boost.purchaseEligibility;
    if (eligibility?.existingPaymentIntent?.id) return openExisting(eligibility.existingPaymentIntent.id, 'boost');
    if (eligibility?.canBuy !== true) return setNotice(notices.boostOwned(reasonText(eligibility?.reason)));
    if (state.paymentTokenId === '') return setNotice(notices.paymentMethodNeeded());
    boostMutation.mutate({ boostKey: boost.key, paymentTokenId: state.paymentTokenId });
  };

  const pressBoost = async (key: string) => {
    if (checking.current) return;
    setNotice(null);
    if (frozen) return setNotice(notices.frozen());
    checking.current = true;
    try {
      let boosts: BoostOffer[];
      try {
        const fresh = await client.clientBoosts();
        queryClient.setQueryData(sharedKeys.clientBoosts(), fresh);
        boosts = fresh.items ?? [];
      } catch (error) {
        return setNotice(notices.couldNotCheckBoost(errorText(error)));
      }
      await decideBoost(boosts, key);
    } finally {
      checking.current = false;
    }
  };

  return { pressPackage, confirmDowngrade, pressBoost, packageMutation, boostMutation };
}
