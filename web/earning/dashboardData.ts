// Views of the polled dashboard response. Any member may be missing, so each
// reader falls back to an empty record instead of trusting the shape.
import type { BoostRecord, Dashboard, PackageRecord } from '../client';

export type EarningMode = 'free' | 'premium';
export type ActivePackage = PackageRecord;

export interface DashboardView {
  freeMode: NonNullable<Dashboard['freeMode']>;
  premium: NonNullable<Dashboard['premium']>;
  activePackage: ActivePackage | null;
  activeBoosts: BoostRecord[];
}

export function dashboardView(dashboard: Dashboard | null | undefined): DashboardView {
  const premium = dashboard?.premium ?? {};
  return {
    freeMode: dashboard?.freeMode ?? {},
    premium,
    activePackage: premium.activePackage ?? null,
    activeBoosts: dashboard?.activeBoosts ?? [],
  };
}

/** A text as received, "0" when missing. */
export function shownText(value: unknown): string {
  return value === undefined || value === null || value === '' ? '0' : String(value);
}
