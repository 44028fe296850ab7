// Packages, boosts, payment intents and wallet connections.
import { count, flag, id, list, record, response, ResponseShapeError, text, type Reader } from '../decode';
import { isJsonObject, type JsonObject } from '../json';
import { userBoostMembers, userPackageMembers } from '../responses';
import { optional, segment, operations, type Id } from './common';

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

const chainConfigRecord = record({
  chainId: count,
  chainName: text,
  chainKey: text,
  nativeCurrencyName: text,
  nativeCurrencySymbol: text,
  nativeCurrencyDecimals: count,
  rpcUrl: text,
  blockExplorerUrl: text,
});
export type PaymentChainConfig = NonNullable<ReturnType<typeof chainConfigRecord>>;

/** One expected token payment, as the payment dialog and the lists read it. */
export const paymentIntentRecord = record({
  id,
  status: text,
  expiresAt: text,
  submittedTxHash: text,
  targetType: text,
  packageChangeKind: text,
  expectedAmount: text,
  token: record({ symbol: text, decimals: count }),
  chainConfig: chainConfigRecord,
  rpcUrlSnapshot: text,
  recipientWalletSnapshot: text,
  tokenContractSnapshot: text,
});
export type PaymentIntent = NonNullable<ReturnType<typeof paymentIntentRecord>>;
/** The list rows; the same record as a single intent. */
export type PaymentIntentSummary = PaymentIntent;

/** The user's payment intents: a bare list, or one wrapped in `items`. */
export function decodePaymentIntents(value: unknown): PaymentIntent[] {
  return list(paymentIntentRecord, { wrapped: true })(value, 'payment intents');
}

/** A single intent; the answer must be an object. */
export function decodePaymentIntent(value: unknown): PaymentIntent {
  if (value === undefined || value === null) throw new ResponseShapeError('payment intent', 'an object');
  return paymentIntentRecord(value, 'payment intent') as PaymentIntent;
}

// The catalog's three lists: packages with the user's eligibility and active package, boosts
// with their own eligibility and the active boosts, and the payment methods.
const existingIntent = record({ id, status: text });

export interface CustomBand {
  minAmountUsdt: number;
  dailyHitsPer1000Usdt: number;
  interestPercent: number;
}

/** Bands are used only when complete: an entry without its three numbers is dropped, anything but a list reads as none. */
const bands: Reader<CustomBand[] | undefined> = (value) => {
  if (!Array.isArray(value)) return undefined;
  return value.flatMap((entry) => {
    if (!isJsonObject(entry)) return [];
    const band = { minAmountUsdt: Number(entry.minAmountUsdt), dailyHitsPer1000Usdt: Number(entry.dailyHitsPer1000Usdt), interestPercent: Number(entry.interestPercent) };
    return Object.values(band).every(Number.isFinite) ? [band] : [];
  });
};

const packagePlan = record({
  id,
  key: text,
  name: text,
  shortDescription: text,
  isCustom: flag,
  fixedAmountUsdt: text,
  sortOrder: count,
  durationDays: count,
  dailyAllowedHits: count,
  interestPercent: text,
  accentColor: text,
  badgeIconName: text,
  customMinAmountUsdt: text,
  customMaxAmountUsdt: text,
  customBandsJson: bands,
});
export type PackagePlan = NonNullable<ReturnType<typeof packagePlan>>;

const activeUserPackage = record({ ...userPackageMembers, type: text, customAmountUsdt: text, packagePlanId: id });
export type ActiveUserPackage = NonNullable<ReturnType<typeof activeUserPackage>>;

export const decodeClientPackages = response('client packages', {
  items: list(packagePlan),
  purchaseEligibility: record({ canBuyPackage: flag, reason: text, existingPaymentIntent: existingIntent }),
  activeUserPackage,
});
export type ClientPackages = ReturnType<typeof decodeClientPackages>;

const boostOffer = record({
  id,
  key: text,
  name: text,
  shortDescription: text,
  category: text,
  priceUsdt: text,
  sortOrder: count,
  durationDays: count,
  accentColor: text,
  imageIconName: text,
  purchaseEligibility: record({ canBuy: flag, reason: text, existingPaymentIntent: existingIntent }),
});
export type BoostOffer = NonNullable<ReturnType<typeof boostOffer>>;

const activeBoost = record({ ...userBoostMembers, expiresAt: text });
export type ActiveBoost = NonNullable<ReturnType<typeof activeBoost>>;

export const decodeClientBoosts = response('client boosts', { items: list(boostOffer), activeBoosts: list(activeBoost) });
export type ClientBoosts = ReturnType<typeof decodeClientBoosts>;

const paymentMethod = record({
  token: record({ id, symbol: text }),
  chain: record({ chainKey: text, chainId: count, chainName: text }),
});
export type PaymentMethod = NonNullable<ReturnType<typeof paymentMethod>>;

export const decodePaymentMethods = response('payment methods', { items: list(paymentMethod) });
export type PaymentMethods = ReturnType<typeof decodePaymentMethods>;

/** A package change: applied at once ("changed", with a refund request for a downgrade), or an intent to pay. */
export const decodePackageChange = response('package change', {
  action: text,
  withdrawalRequest: record({ id }),
  paymentIntent: paymentIntentRecord,
});
export type PackageChangeResult = ReturnType<typeof decodePackageChange>;

export const paymentsOperations = operations({
  async clientPackages(): Promise<ClientPackages> {
    return decodeClientPackages(await this.request('/client/packages'));
  },

  async clientBoosts(): Promise<ClientBoosts> {
    return decodeClientBoosts(await this.request('/client/boosts'));
  },

  async clientPaymentMethods(): Promise<PaymentMethods> {
    return decodePaymentMethods(await this.request('/client/payment-methods'));
  },

  async createPackagePaymentIntent({ packageKey, customAmount, paymentTokenId }: PackagePurchase): Promise<PackageChangeResult> {
    const body = { packageKey, customAmount: optional(customAmount), paymentTokenId: optional(paymentTokenId) };
    return decodePackageChange(await this.request('/purchase/package', { method: 'POST', body }));
  },

  async createBoostPaymentIntent({ boostKey, paymentTokenId }: BoostPurchase): Promise<PaymentIntent> {
    return decodePaymentIntent(await this.request('/purchase/boost', { method: 'POST', body: { boostKey, paymentTokenId } }));
  },

  async getPaymentIntent(intentId: Id): Promise<PaymentIntent> {
    return decodePaymentIntent(await this.request(`/purchase/${segment(intentId)}`));
  },

  authorizePaymentWallet(intentId: Id, { senderWalletAddress, walletSignature }: WalletAuthorization): Promise<JsonObject> {
    const body = { senderWalletAddress, walletSignature };
    return this.request(`/purchase/${segment(intentId)}/authorize-wallet`, { method: 'POST', body });
  },

  submitPaymentTx(intentId: Id, { txHash }: { txHash: string }): Promise<JsonObject> {
    return this.request(`/purchase/${segment(intentId)}/submit`, { method: 'POST', body: { txHash } });
  },

  async paymentIntents(): Promise<PaymentIntent[]> {
    return decodePaymentIntents(await this.request('/payments/me'));
  },

  cancelPaymentIntent(intentId: Id): Promise<JsonObject | null> {
    return this.request(`/purchase/${segment(intentId)}`, { method: 'DELETE' });
  },

  verifyPaymentIntent(intentId: Id): Promise<JsonObject> {
    return this.request(`/payments/${segment(intentId)}/verify`, { method: 'POST', body: {} });
  },

  walletConnections(): Promise<unknown> {
    return this.request('/me/wallet-connections');
  },

  addWalletConnection(record: JsonObject): Promise<JsonObject> {
    return this.request('/me/wallet-connections', { method: 'POST', body: record });
  },
});
