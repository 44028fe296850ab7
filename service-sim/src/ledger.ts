// Earning rules shared by the dashboard, taps, tasks, packages and withdrawals.
import type { Sim } from './sim.js';
import type { TapMode, User, UserBoost, UserPackage } from './state.js';
import { fromMicros, percentOf, toMicros } from './money.js';

export function activePackage(sim: Sim, userId: string): UserPackage | undefined {
  return sim.state.userPackages.find((p) => p.userId === userId && p.status === 'active');
}

export function activeBoosts(sim: Sim, userId: string): UserBoost[] {
  const now = sim.now();
  return sim.state.userBoosts.filter((b) => b.userId === userId && Date.parse(b.activatedAt) <= now && Date.parse(b.expiresAt) > now);
}

/** The strongest boost of a category decides its effect; no boost means 1. */
export function boostEffect(sim: Sim, userId: string, category: 'multifinger' | 'multiplier'): number {
  let best = 1;
  for (const boost of activeBoosts(sim, userId)) {
    if (boost.category !== category) continue;
    const value = Number(boost.effectValueSnapshot);
    if (Number.isFinite(value) && value > best) best = Math.floor(value);
  }
  return best;
}

export function freeHitsUsedToday(sim: Sim, user: User): number {
  return user.freeUsage.day === sim.clock.day() ? user.freeUsage.hits : 0;
}

export function premiumHitsUsedToday(sim: Sim, pkg: UserPackage): number {
  return pkg.usedDaily.day === sim.clock.day() ? pkg.usedDaily.hits : 0;
}

export function freeRemaining(sim: Sim, user: User): number {
  return Math.max(0, sim.state.config.freeDailyHits - freeHitsUsedToday(sim, user));
}

export function premiumRemaining(sim: Sim, pkg: UserPackage | undefined) {
  if (!pkg) return { daily: 0, total: 0 };
  const total = Math.max(0, pkg.totalAllowedHitsSnapshot - pkg.usedTotalHits);
  const daily = Math.min(total, Math.max(0, pkg.dailyAllowedHitsSnapshot - premiumHitsUsedToday(sim, pkg)));
  return { daily, total };
}

export function creditPoints(sim: Sim, user: User, mode: TapMode, points: number) {
  const pool = user.points[mode];
  const day = sim.clock.day();
  pool.available += points;
  pool.totalEarned += points;
  pool.earnedByDay[day] = (pool.earnedByDay[day] ?? 0) + points;
}

/** Package reward earned so far: the package's interest, in proportion to the hits used. */
export function packageEarnedMicros(pkg: UserPackage): bigint {
  if (pkg.totalAllowedHitsSnapshot <= 0) return 0n;
  const full = percentOf(toMicros(pkg.amountUsdtSnapshot), pkg.interestPercentSnapshot);
  return (full * BigInt(Math.min(pkg.usedTotalHits, pkg.totalAllowedHitsSnapshot))) / BigInt(pkg.totalAllowedHitsSnapshot);
}

/** Value withdrawn when a finished package is paid out: its price plus its reward. */
export function packagePayoutUsdt(pkg: UserPackage): string {
  return fromMicros(toMicros(pkg.amountUsdtSnapshot) + packageEarnedMicros(pkg));
}

export function packageWithdrawable(sim: Sim, pkg: UserPackage): boolean {
  return pkg.status === 'completed' || (pkg.status === 'active' && Date.parse(pkg.maturesAt) <= sim.now());
}

export function freeRewardUsdt(sim: Sim, user: User): string {
  return fromMicros((BigInt(user.points.free.available) * 1_000_000n) / BigInt(sim.state.config.freePointsPerUsdt));
}

/** Tap rewards of one day and mode are kept as one growing history record. */
export function recordTapReward(sim: Sim, user: User, mode: TapMode, points: number) {
  const aggregateKey = `taps:${user.id}:${mode}:${sim.clock.day()}`;
  const existing = sim.state.history.find((h) => h.aggregateKey === aggregateKey);
  if (existing) {
    existing.amount = (existing.amount ?? 0) + points;
    existing.amountText = `+${existing.amount} points`;
    existing.createdAt = sim.iso();
    return;
  }
  sim.record({
    userId: user.id,
    type: 'earnings',
    direction: 'credit',
    title: mode === 'free' ? 'Free Tap Rewards' : 'Premium Tap Rewards',
    amountText: `+${points} points`,
    description: `Taps collected on ${sim.clock.day()}`,
    aggregateKey,
    amount: points,
  });
}
