import { describe, expect, it } from 'vitest';
import { tapValues, type TapValueInput } from './tapValues';

const premiumDashboard = (daily: string, total: string, packageDaily = '100') => ({
  freeMode: { isEnabled: true, dailyHits: '500', remainingDailyHits: '480' },
  premium: { remainingDailyHits: daily, remainingTotalHits: total, activePackage: { id: 'pkg_1', dailyAllowedHitsSnapshot: packageDaily } },
});

const freeDashboard = (remaining: string, daily = '500', isEnabled: boolean | undefined = true) => ({
  freeMode: { isEnabled, dailyHits: daily, remainingDailyHits: remaining },
  premium: { remainingDailyHits: '0', remainingTotalHits: '0', activePackage: undefined },
});

function input(over: Partial<TapValueInput>): TapValueInput {
  return {
    dashboard: freeDashboard('500'),
    earningMode: 'free',
    localTaps: 0,
    activeFingerCount: 1,
    activeMultiplier: 1,
    tapSessionReady: true,
    frozen: false,
    ...over,
  };
}

const BIG = '9007199254740993'; // 2^53 + 1: a double would round it.

describe('tap screen values', () => {
  it.each<[string, Partial<TapValueInput>, Record<string, unknown>]>([
    ['free mode, nothing pending', {}, { available: 500n, remaining: 500n, pendingHits: 0n, canTap: true, shownAmount: 1n, capacity: 500n, ringPercent: 100 }],
    ['free mode, pending taps reduce remaining', { localTaps: 20 }, { remaining: 480n, pendingHits: 20n, pendingPremium: 0n, ringPercent: 96 }],
    ['multiplier doubles pending hits', { localTaps: 7, activeMultiplier: 2 }, { pendingHits: 14n, remaining: 486n, hitsPerPress: 2n }],
    ['fractional multiplier keeps its integer part', { localTaps: 3, activeMultiplier: 2.9 }, { pendingHits: 6n }],
    ['multiplier below 1 counts as 1', { localTaps: 3, activeMultiplier: 0.2 }, { pendingHits: 3n }],
    ['shown amount is capped by remaining', { dashboard: freeDashboard('2'), activeFingerCount: 3, activeMultiplier: 2 }, { hitsPerPress: 6n, shownAmount: 2n, tapsPerPress: 3 }],
    ['nothing left: no taps per press', { dashboard: freeDashboard('0') }, { remaining: 0n, canTap: false, tapsPerPress: 0, shownAmount: 0n, ringPercent: 0 }],
    ['pending beyond available clamps to 0', { dashboard: freeDashboard('5'), localTaps: 9 }, { remaining: 0n, canTap: false }],
    ['ring keeps two decimals by integer division', { dashboard: freeDashboard('1', '3') }, { ringBasisPoints: 3333n, ringPercent: 33.33 }],
    ['ring uses the smaller of remaining and capacity', { dashboard: freeDashboard('900', '500') }, { ringPercent: 100 }],
    ['zero capacity gives an empty ring', { dashboard: freeDashboard('5', '0') }, { ringPercent: 0, canTap: true }],
    ['airdrop off', { dashboard: freeDashboard('500', '500', false) }, { airdropInactive: true, canTap: false, ringPercent: 0 }],
    ['free mode needs isEnabled to be true', { dashboard: { freeMode: { dailyHits: '500', remainingDailyHits: '500' } } }, { airdropInactive: false, canTap: false }],
    ['no session yet', { tapSessionReady: false }, { canTap: false, ringPercent: 0 }],
    ['frozen', { frozen: true }, { canTap: false }],
    ['premium: daily is the limit', { earningMode: 'premium', dashboard: premiumDashboard('40', '1000') }, { premiumAvailable: 40n, available: 40n, remaining: 40n, capacity: 100n, ringPercent: 40 }],
    ['premium: total is the limit', { earningMode: 'premium', dashboard: premiumDashboard('40', '10'), localTaps: 4 }, { available: 10n, remaining: 6n, pendingPremium: 4n, packageLeft: 6n, packageDone: false }],
    ['premium: package done', { earningMode: 'premium', dashboard: premiumDashboard('40', '4'), localTaps: 4 }, { packageLeft: 0n, packageDone: true, canTap: false }],
    ['premium: total 0 ends the package', { earningMode: 'premium', dashboard: premiumDashboard('0', '0') }, { packageDone: true, canTap: false }],
    ['premium without a package cannot tap', { earningMode: 'premium', dashboard: freeDashboard('500') }, { canTap: false, packageDone: false }],
    ['free mode leaves the package count alone', { dashboard: premiumDashboard('40', '10'), localTaps: 4 }, { packageLeft: 10n, pendingPremium: 0n, remaining: 476n }],
    ['counts beyond 2^53 stay exact', { earningMode: 'premium', dashboard: premiumDashboard(BIG, BIG, BIG), localTaps: 1 }, { remaining: 9007199254740992n, packageLeft: 9007199254740992n, ringBasisPoints: 9999n }],
    ['huge capacity, small remaining', { dashboard: freeDashboard('1', '100000000000000000000') }, { ringBasisPoints: 0n, ringPercent: 0 }],
  ])('%s', (_name, over, expected) => {
    expect(tapValues(input(over))).toMatchObject(expected);
  });

  it('reads a missing dashboard as zeros', () => {
    const values = tapValues(input({ dashboard: null }));
    expect(values).toMatchObject({ available: 0n, remaining: 0n, canTap: false, airdropInactive: false, packageDone: false });
  });
});
