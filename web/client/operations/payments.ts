// Packages, boosts, payment intents and wallet connections.
import { decodePaymentIntent, decodePaymentIntents, type PaymentIntent } from '../responses';
import {
  decodeClientBoosts,
  decodeClientPackages,
  decodePackageChange,
  decodePaymentMethods,
  type ClientBoosts,
  type ClientPackages,
  type PackageChangeResult,
  type PaymentMethods,
} from '../catalogResponses';
import type { JsonObject } from '../types';
import { optional, segment, type Id, type Operations } from './common';

export interface PackagePurchase {
  packageKey: string;
  /** Sent for the custom plan only. */
  customAmount?: number | null;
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
  clientPackages(): Promise<ClientPackages>;
  clientBoosts(): Promise<ClientBoosts>;
  clientPaymentMethods(): Promise<PaymentMethods>;
  createPackagePaymentIntent(request: PackagePurchase): Promise<PackageChangeResult>;
  createBoostPaymentIntent(request: BoostPurchase): Promise<PaymentIntent>;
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
  async clientPackages() {
    return decodeClientPackages(await this.request('/client/packages'));
  },
  async clientBoosts() {
    return decodeClientBoosts(await this.request('/client/boosts'));
  },
  async clientPaymentMethods() {
    return decodePaymentMethods(await this.request('/client/payment-methods'));
  },
  async createPackagePaymentIntent({ packageKey, customAmount, paymentTokenId }) {
    const body = { packageKey, customAmount: optional(customAmount), paymentTokenId: optional(paymentTokenId) };
    return decodePackageChange(await this.request('/purchase/package', { method: 'POST', body }));
  },
  async createBoostPaymentIntent({ boostKey, paymentTokenId }) {
    return decodePaymentIntent(await this.request('/purchase/boost', { method: 'POST', body: { boostKey, paymentTokenId } }));
  },
  async getPaymentIntent(intentId) {
    return decodePaymentIntent(await this.request(`/purchase/${segment(intentId)}`));
  },
  authorizePaymentWallet(intentId, { senderWalletAddress, walletSignature }) {
    const body = { senderWalletAddress, walletSignature };
    return this.request(`/purchase/${segment(intentId)}/authorize-wallet`, { method: 'POST', body });
  },
  submitPaymentTx(intentId, { txHash }) {
    return this.request(`/purchase/${segment(intentId)}/submit`, { method: 'POST', body: { txHash } });
  },
  async paymentIntents() {
    return decodePaymentIntents(await this.request('/payments/me'));
  },
  cancelPaymentIntent(intentId) {
    return this.request(`/purchase/${segment(intentId)}`, { method: 'DELETE' });
  },
  verifyPaymentIntent(intentId) {
    return this.request(`/payments/${segment(intentId)}/verify`, { method: 'POST', body: {} });
  },
  walletConnections() {
    return this.request('/me/wallet-connections');
  },
  addWalletConnection(record) {
    return this.request('/me/wallet-connections', { method: 'POST', body: record });
  },
};
