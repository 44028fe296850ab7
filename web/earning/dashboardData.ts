// Typed views of the polled dashboard response. Any member may be missing, so
// each reader falls back instead of trusting the shape.
import { boostList, type BoostRecord } from './boostRules';

export type EarningMode = 'free' | 'premium';
export type JsonRecord = Record<string, unknown>;

export function asRecord(value: unknown): JsonRecord | null {
  return value && typeof value === 'object' && !Array.isArray(value) ? (value as JsonRecord) : null;
}

export interface ActivePackage extends JsonRecord {
  id?: unknown;
  nameSnapshot?: unknown;
  dailyAllowedHitsSnapshot?: unknown;
  totalAllowedHitsSnapshot?: unknown;
  amountUsdtSnapshot?: unknown;
  interestPercentSnapshot?: unknown;
  status?: unknown;
  maturesAt?: unknown;
}

export interface DashboardView {
  freeMode: JsonRecord;
  premium: JsonRecord;
  activePackage: ActivePackage | null;
  activeBoosts: BoostRecord[];
}

export function dashboardView(dashboard: JsonRecord | null | undefined): DashboardView {
  const freeMode = asRecord(dashboard?.freeMode) ?? {};
  const premium = asRecord(dashboard?.premium) ?? {};
  return {
    freeMode,
    premium,
    activePackage: asRecord(premium.activePackage) as ActivePackage | null,
    activeBoosts: boostList(dashboard?.activeBoosts),
  };
}

/** A text as received, "0" when missing. */
export function shownText(value: unknown): string {
  return value === undefined || value === null || value === '' ? '0' : String(value);
}
