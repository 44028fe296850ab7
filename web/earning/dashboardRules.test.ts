import { describe, expect, it } from 'vitest';
import { eligibleSources, formatUsdt, openPaymentCount, pointsFor } from './dashboardRules';

const NOW = Date.parse('2026-12-14T08:00:00Z');

describe('dashboard readings', () => {
  it.each([
    ['the current mode wins', { pointsByMode: { premium: { available: '7', totalEarned: '9', earnedToday: '2' } }, points: { available: '1' } }, 'premium', { available: '7', totalEarned: '9', earnedToday: '2' }],
    ['a missing mode falls back to points', { pointsByMode: { premium: { available: '7' } }, points: { available: '1', totalEarned: '3', earnedToday: '0' } }, 'free', { available: '1', totalEarned: '3', earnedToday: '0' }],
    ['missing values read 0', { points: { available: '5' } }, 'free', { available: '5', totalEarned: '0', earnedToday: '0' }],
    ['no dashboard', null, 'free', { available: '0', totalEarned: '0', earnedToday: '0' }],
  ] as const)('points: %s', (_name, dashboard, mode, expected) => {
    expect(pointsFor(dashboard as never, mode)).toEqual(expected);
  });

  it.each([
    ['one pending', [{ status: 'pending', expiresAt: '2026-12-14T09:00:00Z' }], 1],
    ['the open statuses', [{ status: 'pending' }, { status: 'submitted' }, { status: 'verifying' }, { status: 'confirmed' }, { status: 'cancelled' }], 3],
    ['an expired pending intent is not open', [{ status: 'pending', expiresAt: '2026-12-14T07:59:59Z' }], 0],
    ['expiring exactly now counts as expired', [{ status: 'pending', expiresAt: '2026-12-14T08:00:00Z' }], 0],
    ['no answer', undefined, 0],
  ])('open payments: %s', (_name, intents, expected) => {
    expect(openPaymentCount(intents as never, NOW)).toBe(expected);
  });

  it('lists eligible package sources first, then free sources, keyed by kind and source id', () => {
    const sources = eligibleSources({
      packageSources: [
        { eligible: true, sourceId: 'p1', package: { nameSnapshot: 'Starter' } },
        { eligible: false, sourceId: 'p2', package: { nameSnapshot: 'Gold' } },
      ],
      freeRewardSources: [{ eligible: true, sourceId: 'f1' }, { sourceId: 'f2' }],
    });
    expect(sources).toEqual([
      { key: 'package-p1', kind: 'package', packageName: 'Starter' },
      { key: 'free-f1', kind: 'free', packageName: '' },
    ]);
    expect(eligibleSources({ packageSources: [{ eligible: false, sourceId: 'p' }] })).toEqual([]);
    expect(eligibleSources(undefined)).toEqual([]);
  });

  const english = new Intl.NumberFormat('en-US', { minimumFractionDigits: 0, maximumFractionDigits: 6 });
  it.each([
    ['12.3456789', '12.345679 USDT'],
    ['1500', '1,500 USDT'],
    ['0.1', '0.1 USDT'],
    [undefined, '0 USDT'],
    ['abc', '0 USDT'],
    ['Infinity', '0 USDT'],
  ])('USDT %s reads %s', (value, expected) => {
    expect(formatUsdt(value, english)).toBe(expected);
  });
});
