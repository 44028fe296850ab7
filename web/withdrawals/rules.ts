// The withdrawal screen's decisions, kept apart from React so each can be checked on its own:
// which networks are offered and how they are named, which payment method pays a fee, and
// when a withdrawal source may be requested.
import type { WithdrawalEligibility, WithdrawalNetwork, WithdrawalRecord, WithdrawalWallet } from '../client';
import { list, record, text, count } from '../client/decode';
import { formatDateTime, isCompleteCode, statusLabel } from '../shell';

const BNB_CHAIN_ID = 56;
const ETHEREUM_CHAIN_ID = 1;
export const NOT_SELECTED = 'Not selected';

export interface OfferedNetwork {
  chainId: number;
  chainKey: string;
  chainName: string;
  /** The option's fixed label, whatever the service calls the chain. */
  label: string;
}

const norm = (value: string | null | undefined) => (value ?? '').trim().toLowerCase();

/** Only BNB Smart Chain (56) and Ethereum (1) are offered, BNB first, the rest in the service's order. */
export function offeredNetworks(available: readonly WithdrawalNetwork[] | undefined): OfferedNetwork[] {
  const offered = (available ?? [])
    .filter((network) => (network.chainId === BNB_CHAIN_ID || network.chainId === ETHEREUM_CHAIN_ID) && !!network.chainKey)
    .map((network) => ({
      chainId: network.chainId as number,
      chainKey: network.chainKey as string,
      chainName: network.chainName ?? '',
      label: network.chainId === BNB_CHAIN_ID ? 'BNB Smart Chain' : 'Ethereum',
    }));
  return [...offered.filter((n) => n.chainId === BNB_CHAIN_ID), ...offered.filter((n) => n.chainId !== BNB_CHAIN_ID)];
}

/** The network shown selected before the user picks one: the saved one when offered, else the first. */
export function initialNetworkKey(offered: readonly OfferedNetwork[], walletChainKey: string | undefined): string {
  const saved = norm(walletChainKey);
  const match = saved ? offered.find((network) => norm(network.chainKey) === saved) : undefined;
  return (match ?? offered[0])?.chainKey ?? '';
}

function nameByKey(offered: readonly OfferedNetwork[], key: string): string {
  const found = offered.find((network) => norm(network.chainKey) === norm(key));
  return found?.chainName.trim() || key;
}

/** The saved network's name: the service's name, else looked up by key, else "Not selected". */
export function walletNetworkName(wallet: Pick<WithdrawalWallet, 'walletChainName' | 'walletChainKey'>, offered: readonly OfferedNetwork[]): string {
  if (wallet.walletChainName) return wallet.walletChainName;
  if (wallet.walletChainKey) return nameByKey(offered, wallet.walletChainKey);
  return NOT_SELECTED;
}

/** A pending change's network, named by its key alone. */
export function requestedNetworkName(key: string | undefined, offered: readonly OfferedNetwork[]): string {
  return key ? nameByKey(offered, key) : NOT_SELECTED;
}

export function isSavedNetworkSelected(walletChainKey: string | undefined, selectedKey: string): boolean {
  return !!walletChainKey && norm(walletChainKey) === norm(selectedKey);
}

export interface PaymentMethod {
  token: { id?: string; symbol?: string };
  chain: { chainKey?: string; chainId?: number; chainName?: string };
}

const paymentMethod = record({
  token: record({ id: text, symbol: text }),
  chain: record({ chainKey: text, chainId: count, chainName: text }),
});

/** The payment-method list as the service sends it (bare or in `items`). */
export function readPaymentMethods(value: unknown): PaymentMethod[] {
  return list(paymentMethod, { wrapped: true })(value, 'payment methods').map((method) => ({ token: method.token ?? {}, chain: method.chain ?? {} }));
}

const isUsdt = (method: PaymentMethod) => norm(method.token.symbol) === 'usdt';

/** The method that pays a withdrawal fee: USDT on the payout chain first, then fallbacks in a fixed order. */
export function feePaymentMethod(methods: readonly PaymentMethod[], walletChainKey: string | undefined): PaymentMethod | undefined {
  const saved = norm(walletChainKey);
  const onSavedChain = (method: PaymentMethod) => saved !== '' && norm(method.chain.chainKey) === saved;
  return (
    methods.find((m) => onSavedChain(m) && isUsdt(m)) ??
    methods.find(onSavedChain) ??
    methods.find((m) => m.chain.chainId === BNB_CHAIN_ID && isUsdt(m)) ??
    methods.find(isUsdt) ??
    methods[0]
  );
}

/** A fee above 0; a missing or unreadable fee counts as none. */
export function isFeeDue(feeUsdt: string | undefined): boolean {
  const fee = Number(feeUsdt ?? '0');
  return Number.isFinite(fee) && fee > 0;
}

export interface Readiness {
  feeDue: boolean;
  twoFactorReady: boolean;
  addressReady: boolean;
  networkReady: boolean;
  profileReady: boolean;
}

/** What the eligibility answer (possibly still missing) allows, with the code typed so far. */
export function readiness(eligibility: WithdrawalEligibility | undefined, walletChainKey: string | undefined, code: string): Readiness {
  const e = eligibility ?? {};
  return {
    feeDue: isFeeDue(e.withdrawalFeeUsdt),
    twoFactorReady: e.twoFactorRequired !== true || isCompleteCode(code),
    addressReady: e.hasWithdrawalWallet === true,
    networkReady: e.hasWithdrawalNetwork ?? !!walletChainKey,
    profileReady: e.profileComplete !== false,
  };
}

export interface SourceButtonState {
  kind: 'package' | 'free';
  eligible: boolean;
  frozen: boolean;
  creating: boolean;
  hasFeeToken: boolean;
}

/** A source's button is off while any precondition fails; the free reward needs no complete profile. */
export function isSourceButtonDisabled(ready: Readiness, state: SourceButtonState): boolean {
  return (
    state.frozen ||
    state.creating ||
    !state.eligible ||
    (state.kind === 'package' && !ready.profileReady) ||
    !ready.addressReady ||
    !ready.networkReady ||
    !ready.twoFactorReady ||
    (ready.feeDue && !state.hasFeeToken)
  );
}

const PROFILE_FIELD_NAMES: Readonly<Record<string, string>> = {
  firstName: 'first name',
  lastName: 'last name',
  dateOfBirth: 'date of birth',
};

export function missingProfileText(fields: readonly string[] | undefined): string {
  const named = (fields ?? []).map((field) => PROFILE_FIELD_NAMES[field] ?? 'nickname');
  const missing = named.length ? named.join(', ') : 'profile information';
  return `Add your first name, last name, nickname, and date of birth before withdrawing. Missing: ${missing}.`;
}

const WITHDRAWAL_TITLES: Readonly<Record<string, string>> = {
  premium_package: 'Package Withdrawal',
  package_downgrade_refund: 'Package Downgrade Refund',
  free_mode_reward: 'Free Reward Withdrawal',
  admin_adjustment: 'Admin Adjustment',
};

export function withdrawalTitle(sourceType: string | undefined): string {
  return (sourceType && WITHDRAWAL_TITLES[sourceType]) || statusLabel(sourceType, 'Pending');
}

export function withdrawalDescription(withdrawal: WithdrawalRecord): string {
  const network = withdrawal.walletChainNameSnapshot || withdrawal.walletChainKeySnapshot || 'Network not selected';
  return `${formatDateTime(withdrawal.requestedAt)} · ${network}`;
}
