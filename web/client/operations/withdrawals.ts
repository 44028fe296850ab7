// The withdrawal address, its network, and withdrawals.
import { count, flag, id, list, record, response, text } from '../decode';
import type { JsonObject } from '../json';
import { pageMembers } from '../responses';
import { optional, segment, operations, type Id } from './common';
import { paymentIntentRecord } from './payments';
import type { PageQuery } from './records';

export interface WalletAddressChange {
  walletAddress: string;
  chainKey?: string | null;
  twoFactorCode?: string | null;
}

export interface WalletNetworkChange {
  chainKey: string;
  twoFactorCode?: string | null;
}

export interface WithdrawalRequest {
  sourceType: string;
  sourceId: Id;
  twoFactorCode?: string | null;
  paymentTokenId?: Id | null;
}

const eligibilitySource = record({ sourceType: text, eligible: flag, sourceId: id, package: record({ nameSnapshot: text }) });
export type EligibilitySource = NonNullable<ReturnType<typeof eligibilitySource>>;

export const decodeWithdrawalEligibility = response('withdrawal eligibility', {
  twoFactorRequired: flag,
  profileComplete: flag,
  missingProfileFields: list(text),
  withdrawalFeeUsdt: text,
  hasWithdrawalWallet: flag,
  hasWithdrawalNetwork: flag,
  withdrawalWalletChainName: text,
  packageSources: list(eligibilitySource, { wrapped: true }),
  freeRewardSources: list(eligibilitySource, { wrapped: true }),
});
export type WithdrawalEligibility = ReturnType<typeof decodeWithdrawalEligibility>;

const withdrawalNetwork = record({ chainId: count, chainKey: text, chainName: text });
export type WithdrawalNetwork = NonNullable<ReturnType<typeof withdrawalNetwork>>;

const walletDecoder = response('withdrawal wallet', {
  walletAddress: text,
  walletChainKey: text,
  walletChainName: text,
  availableNetworks: list(withdrawalNetwork),
  pendingRequest: record({ id, requestedWalletAddress: text, requestedWalletChainKey: text, availableAt: text }),
});
export type WithdrawalWallet = ReturnType<typeof walletDecoder>;

/** The withdrawal address and its network; a service that answers nothing has none yet. */
export function decodeWithdrawalWallet(value: unknown): WithdrawalWallet {
  return value === null || value === undefined ? {} : walletDecoder(value);
}

const withdrawalRecord = record({
  id,
  sourceType: text,
  requestedAt: text,
  walletChainNameSnapshot: text,
  walletChainKeySnapshot: text,
  status: text,
});
export type WithdrawalRecord = NonNullable<ReturnType<typeof withdrawalRecord>>;

export const decodeWithdrawalsPage = response('withdrawals', { items: list(withdrawalRecord), ...pageMembers });
export type WithdrawalsPage = ReturnType<typeof decodeWithdrawalsPage>;

export const decodeCreateWithdrawal = response('withdrawal request', { action: text, paymentIntent: paymentIntentRecord });
export type CreateWithdrawalResponse = ReturnType<typeof decodeCreateWithdrawal>;

export const withdrawalsOperations = operations({
  async withdrawalWallet(): Promise<WithdrawalWallet> {
    return decodeWithdrawalWallet(await this.request('/me/withdrawal-wallet'));
  },

  requestWithdrawalWalletChange(change: string | WalletAddressChange): Promise<JsonObject> {
    const body =
      typeof change === 'string'
        ? { walletAddress: change }
        : {
            walletAddress: change.walletAddress,
            chainKey: optional(change.chainKey),
            twoFactorCode: optional(change.twoFactorCode),
          };
    return this.request('/me/withdrawal-wallet/change-request', { method: 'POST', body });
  },

  updateWithdrawalWalletNetwork(change: string | WalletNetworkChange): Promise<JsonObject> {
    const body =
      typeof change === 'string'
        ? { chainKey: change }
        : { chainKey: change.chainKey, twoFactorCode: optional(change.twoFactorCode) };
    return this.request('/me/withdrawal-wallet/network', { method: 'PATCH', body });
  },

  cancelWithdrawalWalletChange(requestId: Id): Promise<JsonObject> {
    return this.request(`/me/withdrawal-wallet/change-request/${segment(requestId)}/cancel`, { method: 'POST', body: {} });
  },

  async withdrawals({ page, pageSize }: PageQuery = {}): Promise<WithdrawalsPage> {
    return decodeWithdrawalsPage(await this.request(`/me/withdrawals${this.query({ page, pageSize })}`));
  },

  async withdrawalEligibility(): Promise<WithdrawalEligibility> {
    return decodeWithdrawalEligibility(await this.request('/me/withdrawals/eligibility'));
  },

  async createWithdrawal({ sourceType, sourceId, twoFactorCode, paymentTokenId }: WithdrawalRequest): Promise<CreateWithdrawalResponse> {
    const body = {
      sourceType,
      sourceId,
      twoFactorCode: optional(twoFactorCode),
      paymentTokenId: optional(paymentTokenId),
    };
    return decodeCreateWithdrawal(await this.request('/me/withdrawals', { method: 'POST', body }));
  },
});
