// What the catalog's buttons do, composed from the package and boost flows: each re-reads
// its offer, decides on the fresh data and creates the payment (packageFlow.ts, boostFlow.ts);
// both open an already existing payment instead of a second one, and one offer check runs at
// a time across them (flowSupport.ts).
import type { Notice } from '../shell';
import { useBoostFlow } from './boostFlow';
import type { PendingDowngrade } from './DowngradeDialog';
import { useOfferCheck, useOpenExisting, type OpenIntent } from './flowSupport';
import { usePackageFlow } from './packageFlow';

export type { OpenIntent } from './flowSupport';
export { DOWNGRADE_REASON, UPGRADE_REASON } from './packageFlow';

export interface CatalogFlowState {
  paymentTokenId: string;
  customText: string;
  pendingDowngrade: PendingDowngrade | null;
  setNotice(notice: Notice | null): void;
  setOpenIntent(intent: OpenIntent | null): void;
  setPendingDowngrade(pending: PendingDowngrade | null): void;
}

export function useCatalogFlows(state: CatalogFlowState) {
  const openExisting = useOpenExisting(state.setNotice, state.setOpenIntent);
  const checkOffer = useOfferCheck(state.setNotice);
  const { pressPackage, confirmDowngrade, packageMutation } = usePackageFlow(state, openExisting, checkOffer);
  const { pressBoost, boostMutation } = useBoostFlow(state, openExisting, checkOffer);
  return { pressPackage, confirmDowngrade, pressBoost, packageMutation, boostMutation };
}
