// The withdrawal address, its network, and withdrawals.
import {
  decodeCreateWithdrawal,
  decodeWithdrawalEligibility,
  decodeWithdrawalsPage,
  decodeWithdrawalWallet,
  type CreateWithdrawalResponse,
  type WithdrawalEligibility,
  type WithdrawalsPage,
  type WithdrawalWallet,
} from '../responses';
import type { JsonObject } from '../types';
import { optional, segment, type Id, type Operations } from './common';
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
  withdrawalWallet(): Promise<WithdrawalWallet>;
  requestWithdrawalWalletChange(change: string | WalletAddressChange): Promise<JsonObject>;
  updateWithdrawalWalletNetwork(change: string | WalletNetworkChange): Promise<JsonObject>;
  cancelWithdrawalWalletChange(requestId: Id): Promise<JsonObject>;
  withdrawals(query?: PageQuery): Promise<WithdrawalsPage>;
  withdrawalEligibility(): Promise<WithdrawalEligibility>;
  createWithdrawal(request: WithdrawalRequest): Promise<CreateWithdrawalResponse>;
}

export const withdrawalsOperations: Operations<WithdrawalsOperations> = {
  async withdrawalWallet() {
    return decodeWithdrawalWallet(await this.request('/me/withdrawal-wallet'));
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
    return this.request(`/me/withdrawal-wallet/change-request/${segment(requestId)}/cancel`, { method: 'POST', body: {} });
  },
  async withdrawals({ page, pageSize } = {}) {
    return decodeWithdrawalsPage(await this.request(`/me/withdrawals${this.query({ page, pageSize })}`));
  },
  async withdrawalEligibility() {
    return decodeWithdrawalEligibility(await this.request('/me/withdrawals/eligibility'));
  },
  async createWithdrawal({ sourceType, sourceId, twoFactorCode, paymentTokenId }) {
    const body = {
      sourceType,
      sourceId,
      twoFactorCode: optional(twoFactorCode),
      paymentTokenId: optional(paymentTokenId),
    };
    return decodeCreateWithdrawal(await this.request('/me/withdrawals', { method: 'POST', body }));
  },
};
