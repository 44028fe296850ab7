// The dashboard's own readings: points for the current mode, open payments,
// withdrawable sources and the USDT amount format.
import { asRecord, type EarningMode, type JsonRecord } from './dashboardData';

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
export function pointsFor(dashboard: JsonRecord | null | undefined, mode: EarningMode): PointsShown {
  const byMode = asRecord(asRecord(dashboard?.pointsByMode)?.[mode]);
  const record = byMode ?? asRecord(dashboard?.points) ?? {};
  return { available: pointText(record.available), totalEarned: pointText(record.totalEarned), earnedToday: pointText(record.earnedToday) };
}

/** A list answer as a list, whether it comes bare or wrapped in `items`. */
export function listOf(value: unknown): JsonRecord[] {
  const list = Array.isArray(value) ? value : asRecord(value)?.items;
  return Array.isArray(list) ? list.filter((item): item is JsonRecord => asRecord(item) !== null) : [];
}

/** Intents still waiting for the user: open status and not expired. */
export function openPaymentCount(intents: unknown, nowMs: number): number {
  return listOf(intents).filter((intent) => {
    if (!OPEN_PAYMENT_STATUSES.has(String(intent.status))) return false;
    if (intent.expiresAt === undefined || intent.expiresAt === null || intent.expiresAt === '') return true;
    const expires = Date.parse(String(intent.expiresAt));
    return Number.isNaN(expires) || expires > nowMs;
  }).length;
}

export interface EligibleSource {
  key: string;
  kind: 'package' | 'free';
  /** The package name; free sources take their title from the screen texts. */
  packageName: string;
}

export function eligibleSources(eligibility: unknown): EligibleSource[] {
  const record = asRecord(eligibility) ?? {};
  const packages = listOf(record.packageSources)
    .filter((source) => source.eligible === true)
    .map((source) => ({
      key: `package-${String(source.sourceId)}`,
      kind: 'package' as const,
      packageName: String(asRecord(source.package)?.nameSnapshot ?? ''),
    }));
  const free = listOf(record.freeRewardSources)
    .filter((source) => source.eligible === true)
    .map((source) => ({ key: `free-${String(source.sourceId)}`, kind: 'free' as const, packageName: '' }));
  return [...packages, ...free];
}

const usdtFormat = new Intl.NumberFormat(undefined, { minimumFractionDigits: 0, maximumFractionDigits: 6 });

export function formatUsdt(value: unknown, format: Intl.NumberFormat = usdtFormat): string {
  const amount = value === undefined || value === null ? 0 : Number(value);
  return Number.isFinite(amount) ? `${format.format(amount)} USDT` : '0 USDT';
}
