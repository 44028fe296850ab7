// The frozen-account flag: while the signed-in user's status is "frozen",
// screens disable every control that would change money or account state.
import { createContext, useContext } from 'react';
import { TriangleAlert } from 'lucide-react';

export const FROZEN_ACCOUNT_MESSAGE =
  'Account frozen — You can view your account, but earning, purchases, withdrawals, and account changes are unavailable. Contact Ravelbloom if you need more information.';

export const AccountFrozenContext = createContext(false);

export function useAccountFrozen(): boolean {
  return useContext(AccountFrozenContext);
}

export function isFrozenUser(user: { status?: unknown } | null | undefined): boolean {
  return user?.status === 'frozen';
}

export function FrozenAccountBanner() {
  return (
    <div className="frozen-banner" role="alert">
      <TriangleAlert size={18} aria-hidden />
      <span>{FROZEN_ACCOUNT_MESSAGE}</span>
    </div>
  );
}
