// A boost press: re-read the boosts, open the payment that already exists or say why the
// boost cannot be bought, else create its payment.
import { useMutation, useQueryClient } from '@tanstack/react-query';
import type { BoostOffer } from '../client';
import { failureText, sharedKeys, useClient } from '../shell';
import { reasonText } from './cardLooks';
import { existingIntentId, type OpenExisting } from './flowSupport';
import { notices } from './notices';
import type { CatalogFlowState } from './useCatalogFlows';

export function useBoostFlow(
  state: CatalogFlowState,
  openExisting: OpenExisting,
  checkOffer: (check: () => Promise<void>) => Promise<void>,
) {
  const client = useClient();
  const queryClient = useQueryClient();
  const { setNotice, setOpenIntent } = state;

  const boostMutation = useMutation({
    mutationFn: (purchase: { boostKey: string; paymentTokenId: string }) => client.createBoostPaymentIntent(purchase),
    onSuccess: (intent) => setOpenIntent(intent),
    onError: async (error) => {
      const existing = existingIntentId(error);
      if (existing) return openExisting(existing, 'boost');
      setNotice(notices.boostPurchaseFailed(failureText(error)));
    },
  });

  const decideBoost = async (boosts: BoostOffer[], key: string) => {
    const boost = boosts.find((b) => b.key === key);
    if (!boost || boost.key === undefined) return setNotice(notices.boostUnavailable());
    const eligibility = boost.purchaseEligibility;
    if (eligibility?.existingPaymentIntent?.id) return openExisting(eligibility.existingPaymentIntent.id, 'boost');
    if (eligibility?.canBuy !== true) return setNotice(notices.boostOwned(reasonText(eligibility?.reason)));
    if (state.paymentTokenId === '') return setNotice(notices.paymentMethodNeeded());
    boostMutation.mutate({ boostKey: boost.key, paymentTokenId: state.paymentTokenId });
  };

  const pressBoost = (key: string) =>
    checkOffer(async () => {
      let boosts: BoostOffer[];
      try {
        const fresh = await client.clientBoosts();
        queryClient.setQueryData(sharedKeys.clientBoosts(), fresh);
        boosts = fresh.items ?? [];
      } catch (error) {
        return setNotice(notices.couldNotCheckBoost(failureText(error)));
      }
      await decideBoost(boosts, key);
    });

  return { pressBoost, boostMutation };
}
