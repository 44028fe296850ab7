// The package side of the catalog as plain functions: ordering, price ranges, the custom amount
// field, the estimate of a custom amount and the rule that names each plan's action.
import type { ActiveUserPackage, BoostOffer, PackagePlan } from '../client';

/** Amounts closer than this are the same amount. */
export const AMOUNT_TOLERANCE = 0.000001;
export const CUSTOM_MIN_FALLBACK = 1100;
export const CUSTOM_MAX_FALLBACK = 200000;

const finiteOr = (value: number, fallback: number) => (Number.isFinite(value) ? value : fallback);
/** A decimal text as a number; absent reads as NaN. */
const num = (value: string | number | undefined | null) => (value === undefined || value === null ? NaN : Number(value));
const absent = (value: string | undefined) => value === undefined || value.trim() === '';

function byNumberThenOrder<T>(amount: (item: T) => number, order: (item: T) => number | undefined) {
  return (a: T, b: T) => {
    const left = finiteOr(amount(a), Infinity);
    const right = finiteOr(amount(b), Infinity);
    if (left !== right) return left < right ? -1 : 1;
    return (order(a) ?? 0) - (order(b) ?? 0);
  };
}

/** Fixed plans first, cheapest first, then the service's order. */
export function sortPackages(plans: readonly PackagePlan[]): PackagePlan[] {
  const byPrice = byNumberThenOrder<PackagePlan>((p) => num(p.fixedAmountUsdt), (p) => p.sortOrder);
  return [...plans].sort((a, b) => Number(Boolean(a.isCustom)) - Number(Boolean(b.isCustom)) || byPrice(a, b));
}

export function sortBoosts(boosts: readonly BoostOffer[]): BoostOffer[] {
  return [...boosts].sort(byNumberThenOrder<BoostOffer>((b) => num(b.priceUsdt), (b) => b.sortOrder));
}

/** Sorted boosts by category; other categories are not offered. */
export function splitBoosts(boosts: readonly BoostOffer[]) {
  const sorted = sortBoosts(boosts);
  return {
    multiplier: sorted.filter((b) => b.category === 'multiplier'),
    multifinger: sorted.filter((b) => b.category === 'multifinger'),
  };
}

export interface AmountRange {
  min: number;
  max: number;
}

/** The lowest and highest package amounts the service offers; 0 and 0 without any. */
export function availableRange(plans: readonly PackagePlan[]): AmountRange {
  const values = plans
    .flatMap((p) => (p.isCustom ? [p.customMinAmountUsdt, p.customMaxAmountUsdt] : [p.fixedAmountUsdt]))
    .map((value) => finiteOr(num(value), 0))
    .filter((value) => value > 0);
  return values.length ? { min: Math.min(...values), max: Math.max(...values) } : { min: 0, max: 0 };
}

export function customRange(plan: Pick<PackagePlan, 'customMinAmountUsdt' | 'customMaxAmountUsdt'>): AmountRange {
  const min = absent(plan.customMinAmountUsdt) ? CUSTOM_MIN_FALLBACK : finiteOr(num(plan.customMinAmountUsdt), CUSTOM_MIN_FALLBACK);
  const max = absent(plan.customMaxAmountUsdt) ? CUSTOM_MAX_FALLBACK : finiteOr(num(plan.customMaxAmountUsdt), CUSTOM_MAX_FALLBACK);
  return { min, max };
}

export function amountValid(plan: PackagePlan, amount: number): boolean {
  if (!plan.isCustom) return true;
  const { min, max } = customRange(plan);
  return Number.isFinite(amount) && amount > 0 && amount >= min && amount <= max;
}

/** The amount the user holds now: the custom amount, the plan's price, or the snapshot. */
export function activePackageAmount(active: ActiveUserPackage | null | undefined, plans: readonly PackagePlan[]): number {
  if (!active) return 0;
  if (active.type === 'custom' && !absent(active.customAmountUsdt)) return finiteOr(num(active.customAmountUsdt), 0);
  const plan = plans.find((p) => p.id !== undefined && p.id === active.packagePlanId);
  const price = plan && !plan.isCustom ? finiteOr(num(plan.fixedAmountUsdt), 0) : 0;
  if (price > 0) return price;
  return finiteOr(num(active.amountUsdtSnapshot), 0);
}

/** The amount a press would buy: the typed amount on the custom card, else the plan's price. */
export function targetAmount(plan: PackagePlan, customText: string): number {
  if (plan.isCustom) return finiteOr(Number(customText), 0);
  return num(plan.fixedAmountUsdt);
}

export type PackageActionKind = 'creating' | 'unavailable' | 'current' | 'upgrade' | 'downgrade' | 'buy';

export interface PackageActionInput {
  plan: PackagePlan;
  target: number;
  hasActive: boolean;
  activeAmount: number;
  range: AmountRange;
  creating: boolean;
}

export function packageAction({ plan, target, hasActive, activeAmount, range, creating }: PackageActionInput): { kind: PackageActionKind; label: string } {
  if (creating) return { kind: 'creating', label: 'Creating payment...' };
  if (!Number.isFinite(target) || target <= 0) return { kind: 'unavailable', label: plan.isCustom ? 'Enter amount' : 'Unavailable' };
  if (!hasActive) return { kind: 'buy', label: `Activate ${plan.name ?? ''}` };
  if (Math.abs(target - activeAmount) < AMOUNT_TOLERANCE) return { kind: 'current', label: 'Current Package' };
  if (target > activeAmount) {
    if (range.max > 0 && activeAmount >= range.max - AMOUNT_TOLERANCE) return { kind: 'unavailable', label: 'No higher package' };
    return { kind: 'upgrade', label: 'Upgrade' };
  }
  if (range.min > 0 && activeAmount <= range.min + AMOUNT_TOLERANCE) return { kind: 'unavailable', label: 'No lower package' };
  return { kind: 'downgrade', label: 'Downgrade' };
}

export interface PackageButtonInput {
  kind: PackageActionKind;
  label: string;
  frozen: boolean;
  canBuyPackage: boolean;
  anyInFlight: boolean;
  amountValid: boolean;
  paymentTokenId: string;
}

export const PACKAGE_FROZEN_TOOLTIP = 'Account frozen: package changes are unavailable.';

export function packageButton(input: PackageButtonInput): { enabled: boolean; label: string; tooltip?: string } {
  const { kind, frozen, canBuyPackage } = input;
  const enabled =
    !frozen &&
    canBuyPackage &&
    kind !== 'current' &&
    kind !== 'unavailable' &&
    !input.anyInFlight &&
    input.amountValid &&
    (kind === 'downgrade' || input.paymentTokenId !== '');
  if (frozen) return { enabled, label: 'Account Frozen', tooltip: PACKAGE_FROZEN_TOOLTIP };
  return { enabled, label: canBuyPackage || kind === 'current' ? input.label : 'Unavailable' };
}

/** Cleans the custom field as it is typed: digits and one point, never above the plan's maximum. */
export function cleanCustomAmount(raw: string, range: AmountRange): string {
  let cleaned = raw.replace(/[^0-9.]/g, '');
  if ((cleaned.match(/\./g) ?? []).length > 1) {
    const last = cleaned.lastIndexOf('.');
    cleaned = cleaned.slice(0, last) + cleaned.slice(last + 1);
  }
  const value = Number(cleaned);
  if (cleaned === '' || !Number.isFinite(value)) return '';
  if (value > range.max) return String(range.max);
  return cleaned;
}

/** On leaving the field, an amount below the minimum (or not a number) is cleared. */
export function settleCustomAmount(text: string, range: AmountRange): string {
  if (text === '') return text;
  const value = Number(text);
  return !Number.isFinite(value) || value < range.min ? '' : text;
}

export function formatUsdt(value: number): string {
  if (!Number.isFinite(value)) return '0 USDT';
  return `${value.toLocaleString(undefined, { minimumFractionDigits: 0, maximumFractionDigits: 6 })} USDT`;
}

export function customRangeHint(range: AmountRange): string {
  return `Enter an amount between ${formatUsdt(range.min)} and ${formatUsdt(range.max)}.`;
}

/** The percentage steps of a custom amount when the plan has no bands. */
function fallbackPercent(amount: number): number {
  if (amount >= 20000) return 10;
  if (amount >= 15000) return 9;
  if (amount >= 10000) return 8;
  if (amount >= 5000) return 7;
  if (amount >= 3000) return 6;
  return 5;
}

const tapsText = (taps: number) => (Number.isFinite(taps) && taps > 0 ? String(Math.trunc(taps)) : '0');

function fallbackTaps(plans: readonly PackagePlan[], amount: number): number {
  const fixed = plans
    .filter((p) => !p.isCustom)
    .map((p) => ({ price: num(p.fixedAmountUsdt), hits: p.dailyAllowedHits ?? NaN }))
    .filter((p) => Number.isFinite(p.price) && p.price > 0)
    .sort((a, b) => a.price - b.price);
  if (!fixed.length) return 0;
  const reference = [...fixed].reverse().find((p) => p.price <= amount) ?? fixed[0];
  return Math.floor((amount * reference.hits) / reference.price);
}

/** What a custom amount would buy: taps per day and the reward percentage. */
export function customEstimate(plans: readonly PackagePlan[], amount: number): { taps: string; percent: number } {
  const plan = plans.find((p) => p.isCustom);
  if (!plan || !Number.isFinite(amount)) return { taps: '0', percent: 0 };
  const { min, max } = customRange(plan);
  if (amount < min || amount > max) return { taps: '0', percent: 0 };
  const bands = plan.customBandsJson ?? [];
  const band = [...bands].sort((a, b) => b.minAmountUsdt - a.minAmountUsdt).find((b) => b.minAmountUsdt <= amount);
  if (band) return { taps: tapsText(Math.floor((amount / 1000) * band.dailyHitsPer1000Usdt)), percent: band.interestPercent };
  return { taps: tapsText(fallbackTaps(plans, amount)), percent: fallbackPercent(amount) };
}

/** A reward as its percentage, or as the dollar amount it earns on the given amount. */
export function rewardText(amount: number, percent: number | string | undefined, asDollars: boolean): string {
  if (!asDollars) return `${percent ?? 0}%`;
  const value = (amount * num(percent)) / 100;
  if (!Number.isFinite(amount) || !Number.isFinite(num(percent)) || !Number.isFinite(value)) return '$0';
  return `$${value.toLocaleString(undefined, { minimumFractionDigits: 0, maximumFractionDigits: 6 })}`;
}
