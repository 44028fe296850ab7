// Packages, boosts, payment intents and wallet connections.
import { decodePaymentIntent, decodePaymentIntents, type PaymentIntent } from '../responses';
import type { JsonObject } from '../types';
import { optional, type Id, type Operations } from './common';

export interface PackagePurchase {
  packageKey: string;
  customAmount?: string | null;
  paymentTokenId?: Id | null;
}

export interface BoostPurchase {
  boostKey: string;
  paymentTokenId: Id;
}

export interface WalletAuthorization {
  senderWalletAddress: string;
  walletSignature: string;
}

export interface PaymentsOperations {
  clientPackages(): Promise<unknown>;
  clientBoosts(): Promise<unknown>;
  clientPaymentMethods(): Promise<unknown>;
  createPackagePaymentIntent(request: PackagePurchase): Promise<JsonObject>;
  createBoostPaymentIntent(request: BoostPurchase): Promise<JsonObject>;
  getPaymentIntent(intentId: Id): Promise<PaymentIntent>;
  authorizePaymentWallet(intentId: Id, authorization: WalletAuthorization): Promise<JsonObject>;
  submitPaymentTx(intentId: Id, submission: { txHash: string }): Promise<JsonObject>;
  paymentIntents(): Promise<PaymentIntent[]>;
  cancelPaymentIntent(intentId: Id): Promise<JsonObject | null>;
  verifyPaymentIntent(intentId: Id): Promise<JsonObject>;
  walletConnections(): Promise<unknown>;
  addWalletConnection(record: JsonObject): Promise<JsonObject>;
}

export const paymentsOperations: Operations<PaymentsOperations> = {
  clientPackages() {
    return this.request('/client/packages');
  },
  clientBoosts() {
    return this.request('/client/boosts');
  },
  clientPaymentMethods() {
    return this.request('/client/payment-methods');
  },
  createPackagePaymentIntent({ packageKey, customAmount, paymentTokenId }) {
    const body = { packageKey, customAmount: optional(customAmount), paymentTokenId: optional(paymentTokenId) };
    return this.request('/purchase/package', { method: 'POST', body });
  },
  createBoostPaymentIntent({ boostKey, paymentTokenId }) {
    return this.request('/purchase/boost', { method: 'POST', body: { boostKey, paymentTokenId } });
  },
  async getPaymentIntent(intentId) {
    return decodePaymentIntent(await this.request(`/purchase/${intentId}`));
  },
  authorizePaymentWallet(intentId, { senderWalletAddress, walletSignature }) {
    const body = { senderWalletAddress, walletSignature };
    return this.request(`/purchase/${intentId}/authorize-wallet`, { method: 'POST', body });
  },
  submitPaymentTx(intentId, { txHash }) {
    return this.request(`/purchase/${intentId}/submit`, { method: 'POST', body: { txHash } });
  },
  async paymentIntents() {
    return decodePaymentIntents(await this.request('/payments/me'));
  },
  cancelPaymentIntent(intentId) {
    return this.request(`/purchase/${intentId}`, { method: 'DELETE' });
  },
  verifyPaymentIntent(intentId) {
    return this.request(`/payments/${intentId}/verify`, { method: 'POST', body: {} });
  },
  walletConnections() {
    return this.request('/me/wallet-connections');
  },
  addWalletConnection(record) {
    return this.request('/me/wallet-connections', { method: 'POST', body: record });
  },
};
