// The withdrawal address, its network, and withdrawals.
import { decodeWithdrawalEligibility, type Paged, type WithdrawalEligibility } from '../responses';
import type { JsonObject } from '../types';
import { optional, type Id, type Operations } from './common';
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

export interface WithdrawalsOperations {
  withdrawalWallet(): Promise<JsonObject | null>;
  requestWithdrawalWalletChange(change: string | WalletAddressChange): Promise<JsonObject>;
  updateWithdrawalWalletNetwork(change: string | WalletNetworkChange): Promise<JsonObject>;
  cancelWithdrawalWalletChange(requestId: Id): Promise<JsonObject>;
  withdrawals(query?: PageQuery): Promise<Paged>;
  withdrawalEligibility(): Promise<WithdrawalEligibility>;
  createWithdrawal(request: WithdrawalRequest): Promise<JsonObject>;
}

export const withdrawalsOperations: Operations<WithdrawalsOperations> = {
  withdrawalWallet() {
    return this.request('/me/withdrawal-wallet');
  },
  requestWithdrawalWalletChange(change) {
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
  updateWithdrawalWalletNetwork(change) {
    const body =
      typeof change === 'string'
        ? { chainKey: change }
        : { chainKey: change.chainKey, twoFactorCode: optional(change.twoFactorCode) };
    return this.request('/me/withdrawal-wallet/network', { method: 'PATCH', body });
  },
  cancelWithdrawalWalletChange(requestId) {
    return this.request(`/me/withdrawal-wallet/change-request/${requestId}/cancel`, { method: 'POST', body: {} });
  },
  withdrawals({ page, pageSize } = {}) {
    return this.request(`/me/withdrawals${this.query({ page, pageSize })}`);
  },
  async withdrawalEligibility() {
    return decodeWithdrawalEligibility(await this.request('/me/withdrawals/eligibility'));
  },
  createWithdrawal({ sourceType, sourceId, twoFactorCode, paymentTokenId }) {
    const body = {
      sourceType,
      sourceId,
      twoFactorCode: optional(twoFactorCode),
      paymentTokenId: optional(paymentTokenId),
    };
    return this.request('/me/withdrawals', { method: 'POST', body });
  },
};
