// The catalog's three lists: packages with the user's eligibility and active package, boosts
// with their own eligibility and the active boosts, and the payment methods.
import { count, flag, id, list, record, response, text, type Reader } from './decode';
import { isJsonObject } from './json';
import { paymentIntentRecord, userBoostMembers, userPackageMembers } from './responses';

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
