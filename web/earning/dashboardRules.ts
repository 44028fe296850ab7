// The dashboard's own readings: points for the current mode, open payments,
// withdrawable sources and the USDT amount format.
import type { Dashboard, PaymentIntentSummary, WithdrawalEligibility } from '../client';
import type { EarningMode } from './dashboardData';

const OPEN_PAYMENT_STATUSES = new Set(['pending', 'submitted', 'verifying']);

export interface PointsShown {
  available: string;
  totalEarned: string;
  earnedToday: string;
}

function pointText(value: unknown): string {
  return value === undefined || value === null || value === '' ? '0' : String(value);
}

/** The points of the current mode, else the overall record; missing values read "0". */
export function pointsFor(dashboard: Dashboard | null | undefined, mode: EarningMode): PointsShown {
  const record = dashboard?.pointsByMode?.[mode] ?? dashboard?.points ?? {};
  return { available: pointText(record.available), totalEarned: pointText(record.totalEarned), earnedToday: pointText(record.earnedToday) };
}

/** Intents still waiting for the user: open status and not expired. */
export function openPaymentCount(intents: readonly PaymentIntentSummary[] | undefined, nowMs: number): number {
  return (intents ?? []).filter((intent) => {
    if (!OPEN_PAYMENT_STATUSES.has(String(intent.status))) return false;
    if (intent.expiresAt === undefined || intent.expiresAt === '') return true;
    const expires = Date.parse(intent.expiresAt);
    return Number.isNaN(expires) || expires > nowMs;
  }).length;
}

export interface EligibleSource {
  key: string;
  kind: 'package' | 'free';
  /** The package name; free sources take their title from the screen texts. */
  packageName: string;
}

export function eligibleSources(eligibility: WithdrawalEligibility | undefined): EligibleSource[] {
  const packages = (eligibility?.packageSources ?? [])
    .filter((source) => source.eligible === true)
    .map((source) => ({
      key: `package-${String(source.sourceId)}`,
      kind: 'package' as const,
      packageName: source.package?.nameSnapshot ?? '',
    }));
  const free = (eligibility?.freeRewardSources ?? [])
    .filter((source) => source.eligible === true)
    .map((source) => ({ key: `free-${String(source.sourceId)}`, kind: 'free' as const, packageName: '' }));
  return [...packages, ...free];
}

const usdtFormat = new Intl.NumberFormat(undefined, { minimumFractionDigits: 0, maximumFractionDigits: 6 });

export function formatUsdt(value: unknown, format: Intl.NumberFormat = usdtFormat): string {
  const amount = value === undefined || value === null ? 0 : Number(value);
  return Number.isFinite(amount) ? `${format.format(amount)} USDT` : '0 USDT';
}
