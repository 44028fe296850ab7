import { describe, expect, it } from 'vitest';
import type { PackagePlan } from '../client';
import {
  activePackageAmount,
  amountValid,
  availableRange,
  cleanCustomAmount,
  customEstimate,
  customRange,
  packageAction,
  packageButton,
  rewardText,
  settleCustomAmount,
  sortBoosts,
  sortPackages,
  splitBoosts,
  type PackageActionKind,
} from './packageRules';

const fixed = (name: string, price: string, extra: Partial<PackagePlan> = {}): PackagePlan => ({
  id: `plan_${name}`, key: name.toLowerCase(), name, isCustom: false, fixedAmountUsdt: price, sortOrder: 0, dailyAllowedHits: 100, ...extra,
});
const custom = (extra: Partial<PackagePlan> = {}): PackagePlan => ({
  id: 'plan_custom', key: 'custom', name: 'Custom', isCustom: true, fixedAmountUsdt: '', customMinAmountUsdt: '1100', customMaxAmountUsdt: '200000', ...extra,
});

describe('ordering', () => {
  it('puts fixed plans first, by price as a number (non-numbers last), then by sort order', () => {
    const plans = [custom({ sortOrder: 0 }), fixed('Gold', '1000', { sortOrder: 1 }), fixed('Odd', 'n/a'), fixed('Ten', '10', { sortOrder: 9 }),
      fixed('Silver', '500', { sortOrder: 2 }), fixed('Bronze', '500', { sortOrder: 1 })];
    expect(sortPackages(plans).map((p) => p.name)).toEqual(['Ten', 'Bronze', 'Silver', 'Gold', 'Odd', 'Custom']);
  });

  it('sorts boosts by price then order, and splits them by category, dropping other categories', () => {
    const boosts = [
      { key: 'x3', category: 'multiplier', priceUsdt: '35', sortOrder: 2 },
      { key: 'f5', category: 'multifinger', priceUsdt: '40', sortOrder: 1 },
      { key: 'odd', category: 'speed', priceUsdt: '1', sortOrder: 1 },
      { key: 'x2', category: 'multiplier', priceUsdt: '15', sortOrder: 5 },
      { key: 'x2b', category: 'multiplier', priceUsdt: '15', sortOrder: 1 },
      { key: 'f2', category: 'multifinger', priceUsdt: 'free', sortOrder: 0 },
    ];
    expect(sortBoosts(boosts).map((b) => b.key)).toEqual(['odd', 'x2b', 'x2', 'x3', 'f5', 'f2']);
    const { multiplier, multifinger } = splitBoosts(boosts);
    expect([multiplier.map((b) => b.key), multifinger.map((b) => b.key)]).toEqual([['x2b', 'x2', 'x3'], ['f5', 'f2']]);
  });
});

describe('ranges', () => {
  it.each([
    ['fixed and custom', [fixed('A', '100'), fixed('B', '1000'), custom()], { min: 100, max: 200000 }],
    ['custom without a maximum adds none', [fixed('A', '100'), custom({ customMaxAmountUsdt: undefined })], { min: 100, max: 1100 }],
    ['zero, negative and non-numeric amounts count for nothing', [fixed('A', '0'), fixed('B', '-5'), fixed('C', 'x'), fixed('D', '250')], { min: 250, max: 250 }],
    ['no plans', [], { min: 0, max: 0 }],
  ])('available range: %s', (_, plans, range) => {
    expect(availableRange(plans as PackagePlan[])).toEqual(range);
  });

  it.each([
    [{}, { min: 1100, max: 200000 }],
    [{ customMinAmountUsdt: '50', customMaxAmountUsdt: '900' }, { min: 50, max: 900 }],
    [{ customMinAmountUsdt: 'abc', customMaxAmountUsdt: 'Infinity' }, { min: 1100, max: 200000 }],
  ])('custom range of %j is %j', (bounds, range) => {
    expect(customRange(bounds)).toEqual(range);
  });

  it.each([
    [1100, true], [200000, true], [1099.99, false], [200000.01, false], [0, false], [NaN, false],
  ])('custom amount %s valid: %s', (amount, valid) => {
    expect(amountValid(custom(), amount)).toBe(valid);
    expect(amountValid(fixed('A', '100'), amount)).toBe(true);
  });
});

describe('active package amount', () => {
  const plans = [fixed('Premium', '500'), fixed('Free', '0'), custom()];
  it.each([
    ['none', null, 0],
    ['custom with its amount', { type: 'custom', customAmountUsdt: '2500.5', amountUsdtSnapshot: '9' }, 2500.5],
    ['a fixed plan by id', { type: 'fixed', packagePlanId: 'plan_Premium', amountUsdtSnapshot: '450' }, 500],
    ['a plan priced 0 falls back to the snapshot', { type: 'fixed', packagePlanId: 'plan_Free', amountUsdtSnapshot: '75' }, 75],
    ['an unknown plan falls back to the snapshot', { type: 'fixed', packagePlanId: 'gone', amountUsdtSnapshot: '75' }, 75],
    ['a broken snapshot counts as 0', { type: 'fixed', packagePlanId: 'gone', amountUsdtSnapshot: 'n/a' }, 0],
  ])('%s', (_, active, amount) => {
    expect(activePackageAmount(active, plans)).toBe(amount);
  });
});

describe('package action rule', () => {
  const range = { min: 100, max: 1000 };
  const plan = fixed('Gold', '500');
  const cases: [string, Partial<Parameters<typeof packageAction>[0]>, PackageActionKind, string][] = [
    ['1 in flight wins over everything', { creating: true, target: NaN }, 'creating', 'Creating payment...'],
    ['2 no amount on a fixed plan', { target: NaN }, 'unavailable', 'Unavailable'],
    ['2 no amount on the custom plan', { plan: custom(), target: 0 }, 'unavailable', 'Enter amount'],
    ['3 same amount', { target: 500, activeAmount: 500 }, 'current', 'Current Package'],
    ['3 inside the tolerance', { target: 500.0000009, activeAmount: 500 }, 'current', 'Current Package'],
    ['3 same amount on the custom card', { plan: custom(), target: 500, activeAmount: 500 }, 'current', 'Current Package'],
    ['5 just outside the tolerance is an upgrade', { target: 500.0000011, activeAmount: 500 }, 'upgrade', 'Upgrade'],
    ['4 active at the top', { target: 1200, activeAmount: 1000 }, 'unavailable', 'No higher package'],
    ['4 active within the tolerance below the top', { target: 1200, activeAmount: 999.9999995 }, 'unavailable', 'No higher package'],
    ['5 active just below the top', { target: 1000, activeAmount: 999.99 }, 'upgrade', 'Upgrade'],
    ['5 no maximum known', { target: 1200, activeAmount: 1000, range: { min: 0, max: 0 } }, 'upgrade', 'Upgrade'],
    ['6 active at the bottom', { target: 50, activeAmount: 100 }, 'unavailable', 'No lower package'],
    ['6 active within the tolerance above the bottom', { target: 50, activeAmount: 100.0000005 }, 'unavailable', 'No lower package'],
    ['7 active just above the bottom', { target: 100, activeAmount: 100.01 }, 'downgrade', 'Downgrade'],
    ['7 no minimum known', { target: 50, activeAmount: 100, range: { min: 0, max: 0 } }, 'downgrade', 'Downgrade'],
    ['8 no active package', { hasActive: false, activeAmount: 0 }, 'buy', 'Activate Gold'],
  ];
  it.each(cases)('row %s', (_, input, kind, label) => {
    expect(packageAction({ plan, target: 500, hasActive: true, activeAmount: 300, range, creating: false, ...input })).toEqual({ kind, label });
  });
});

describe('package button', () => {
  const base = { kind: 'upgrade' as const, label: 'Upgrade', frozen: false, canBuyPackage: true, anyInFlight: false, amountValid: true, paymentTokenId: 'tok' };
  it.each([
    ['enabled', {}, true, 'Upgrade'],
    ['frozen', { frozen: true }, false, 'Account Frozen'],
    ['not allowed to buy', { canBuyPackage: false }, false, 'Unavailable'],
    ['not allowed to buy keeps the current label', { canBuyPackage: false, kind: 'current', label: 'Current Package' }, false, 'Current Package'],
    ['current', { kind: 'current', label: 'Current Package' }, false, 'Current Package'],
    ['unavailable', { kind: 'unavailable', label: 'No higher package' }, false, 'No higher package'],
    ['another change in flight', { anyInFlight: true }, false, 'Upgrade'],
    ['invalid custom amount', { amountValid: false }, false, 'Upgrade'],
    ['no payment method blocks an upgrade', { paymentTokenId: '' }, false, 'Upgrade'],
    ['no payment method blocks a first activation', { paymentTokenId: '', kind: 'buy', label: 'Activate Gold' }, false, 'Activate Gold'],
    ['a downgrade needs no payment method', { paymentTokenId: '', kind: 'downgrade', label: 'Downgrade' }, true, 'Downgrade'],
  ])('%s', (_, change, enabled, label) => {
    const result = packageButton({ ...base, ...(change as Partial<typeof base>) });
    expect([result.enabled, result.label]).toEqual([enabled, label]);
  });

  it('explains a frozen button', () => {
    expect(packageButton({ ...base, frozen: true }).tooltip).toBe('Account frozen: package changes are unavailable.');
  });
});

describe('custom amount field', () => {
  const range = { min: 1100, max: 200000 };
  it.each([
    ['2500', '2500'],
    ['$ 2,500', '2500'],
    ['12.5', '12.5'],
    ['12.5.', '12.5'],
    ['1.2.3', '1.23'],
    ['12.', '12.'],
    ['.', ''],
    ['abc', ''],
    ['', ''],
    ['250000', '200000'],
    ['200000.5', '200000'],
    ['007', '007'],
  ])('typing %j leaves %j', (typed, kept) => {
    expect(cleanCustomAmount(typed, range)).toBe(kept);
  });

  it('writes a fractional maximum as a number', () => {
    expect(cleanCustomAmount('999', { min: 1, max: 500.25 })).toBe('500.25');
  });

  it.each([
    ['1099.99', ''],
    ['1100', '1100'],
    ['', ''],
    ['5000', '5000'],
  ])('leaving the field with %j keeps %j', (text, kept) => {
    expect(settleCustomAmount(text, range)).toBe(kept);
  });
});

describe('custom estimate', () => {
  const bands = [
    { minAmountUsdt: 1100, dailyHitsPer1000Usdt: 1600, interestPercent: 14 },
    { minAmountUsdt: 10000, dailyHitsPer1000Usdt: 1800, interestPercent: 16 },
  ];
  const withBands = [fixed('A', '100', { dailyAllowedHits: 200 }), custom({ customBandsJson: bands })];
  const fixedPlans = [fixed('A', '1000', { dailyAllowedHits: 1500 }), fixed('B', '5000', { dailyAllowedHits: 8000 }), fixed('Bad', 'x', { dailyAllowedHits: 1 })];
  const withoutBands = [...fixedPlans, custom({ customBandsJson: [] })];
  it.each([
    ['lowest band', withBands, 2500, '4000', 14],
    ['band boundary', withBands, 10000, '18000', 16],
    ['taps are floored', withBands, 1234.5, '1975', 14],
    ['below the range', withBands, 1000, '0', 0],
    ['above the range', withBands, 200001, '0', 0],
    ['not a number', withBands, NaN, '0', 0],
    ['no custom plan', fixedPlans, 2000, '0', 0],
    ['fallback: largest plan at most the amount', withoutBands, 3000, '4500', 6],
    ['fallback: a higher plan takes over', withoutBands, 15000, '24000', 9],
    ['fallback: the smallest plan when all cost more', [fixed('Big', '5000', { dailyAllowedHits: 8000 }), custom({ customBandsJson: [] })], 2000, '3200', 5],
    ['fallback: no fixed plan gives no taps', [custom()], 20000, '0', 10],
    ['fallback steps', withoutBands, 5000, '8000', 7],
    ['fallback steps', withoutBands, 9999, '15998', 7],
    ['fallback steps', withoutBands, 10000, '16000', 8],
    ['fallback steps', withoutBands, 20000, '32000', 10],
    ['fallback steps', withoutBands, 2999, '4498', 5],
    ['below every band falls back', [fixed('A', '1000', { dailyAllowedHits: 1000 }), custom({ customBandsJson: [{ minAmountUsdt: 5000, dailyHitsPer1000Usdt: 1, interestPercent: 1 }] })], 2000, '2000', 5],
  ])('%s: %s USDT', (_, plans, amount, taps, percent) => {
    expect(customEstimate(plans, amount)).toEqual({ taps, percent });
  });
});

describe('reward display', () => {
  it.each([
    [500, '8', false, '8%'],
    [500, '8', true, '$40'],
    [1234.5, 14, true, '$172.83'],
    [1, '0.0000001', true, '$0'],
    [NaN, '8', true, '$0'],
    [500, 'n/a', true, '$0'],
  ])('%s at %s%% (dollars: %s) reads %j', (amount, percent, dollars, text) => {
    expect(rewardText(amount, percent, dollars)).toBe(text);
  });
});
