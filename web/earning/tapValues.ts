// The figures of the tap screen, all in bigints so counts beyond 2^53 stay exact.
import type { Dashboard } from '../client';
import { dashboardView, type EarningMode } from './dashboardData';
import { hitsLeft, minHits, toHitCount } from './hitCounts';

export interface TapValueInput {
  dashboard: Dashboard | null | undefined;
  earningMode: EarningMode;
  localTaps: number;
  activeFingerCount: number;
  activeMultiplier: number;
  tapSessionReady: boolean;
  frozen: boolean;
}

export interface TapValues {
  freeLeft: bigint;
  premiumDailyLeft: bigint;
  premiumTotalLeft: bigint;
  packageDaily: bigint;
  premiumAvailable: bigint;
  available: bigint;
  pendingHits: bigint;
  pendingPremium: bigint;
  remaining: bigint;
  packageLeft: bigint;
  packageDone: boolean;
  canTap: boolean;
  tapsPerPress: number;
  hitsPerPress: bigint;
  shownAmount: bigint;
  capacity: bigint;
  /** Hundredths of a percent, exact: 5025 is 50.25 %. */
  ringBasisPoints: bigint;
  ringPercent: number;
  airdropInactive: boolean;
}

function wholeCount(value: number): bigint {
  return Number.isFinite(value) && value > 0 ? BigInt(Math.trunc(value)) : 0n;
}

export function tapValues(input: TapValueInput): TapValues {
  const { freeMode, premium, activePackage } = dashboardView(input.dashboard);
  const premiumMode = input.earningMode === 'premium';
  const mult = wholeCount(input.activeMultiplier) > 1n ? wholeCount(input.activeMultiplier) : 1n;

  const freeLeft = toHitCount(freeMode.remainingDailyHits);
  const premiumDailyLeft = toHitCount(premium.remainingDailyHits);
  const premiumTotalLeft = toHitCount(premium.remainingTotalHits);
  const packageDaily = toHitCount(activePackage?.dailyAllowedHitsSnapshot);
  const premiumAvailable = minHits(premiumDailyLeft, premiumTotalLeft);
  const available = premiumMode ? premiumAvailable : freeLeft;
  const pendingHits = wholeCount(input.localTaps) * mult;
  const pendingPremium = premiumMode ? pendingHits : 0n;
  const remaining = hitsLeft(available, pendingHits);
  const packageLeft = hitsLeft(premiumTotalLeft, pendingPremium);
  const packageDone = activePackage !== null && packageLeft === 0n;
  const modeOpen = premiumMode ? activePackage !== null : freeMode.isEnabled === true;
  const canTap = !input.frozen && input.tapSessionReady && remaining > 0n && modeOpen;
  const fingers = wholeCount(input.activeFingerCount);
  const hitsPerPress = fingers * mult;
  const capacity = premiumMode ? packageDaily : toHitCount(freeMode.dailyHits);
  const ringBasisPoints = canTap && capacity > 0n ? (minHits(remaining, capacity) * 10000n) / capacity : 0n;
  return {
    freeLeft,
    premiumDailyLeft,
    premiumTotalLeft,
    packageDaily,
    premiumAvailable,
    available,
    pendingHits,
    pendingPremium,
    remaining,
    packageLeft,
    packageDone,
    canTap,
    tapsPerPress: remaining > 0n ? Number(fingers) : 0,
    hitsPerPress,
    shownAmount: remaining > 0n ? minHits(remaining, hitsPerPress) : 0n,
    capacity,
    ringBasisPoints,
    ringPercent: Number(ringBasisPoints) / 100,
    airdropInactive: !premiumMode && freeMode.isEnabled === false,
  };
}
