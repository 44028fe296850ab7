import { describe, expect, it } from 'vitest';
import type { BoostRecord } from '../client';
import { activeFingerCount, activeMultiplier } from './boostRules';

const finger = (effectValueSnapshot: unknown): BoostRecord => ({ category: 'multifinger', effectValueSnapshot: effectValueSnapshot as string });
const mult = (effectValueSnapshot: unknown): BoostRecord => ({ category: 'multiplier', effectValueSnapshot: effectValueSnapshot as string });

describe('finger count', () => {
  it.each<[string, BoostRecord[], number]>([
    ['no boosts', [], 1],
    ['one boost of 2', [finger('2')], 2],
    ['strongest of 2 and 3 wins', [finger('2'), finger('3')], 3],
    ['order does not matter', [finger('3'), finger('2')], 3],
    ['integer part of 2.7', [finger('2.7')], 2],
    ['a value below 1', [finger('0.5')], 1],
    ['exactly 1', [finger('1')], 1],
    ['text that is not a number', [finger('lots')], 1],
    ['junk does not hide a real boost', [finger('lots'), finger('4')], 4],
    ['missing value counts as 1', [finger(undefined)], 1],
    ['infinite value', [finger('Infinity')], 1],
    ['multiplier boosts are not fingers', [mult('5')], 1],
    ['other categories are ignored', [{ category: 'speed', effectValueSnapshot: '9' }], 1],
  ])('%s', (_name, boosts, expected) => {
    expect(activeFingerCount(boosts)).toBe(expected);
  });
});

describe('multiplier', () => {
  it.each<[string, BoostRecord[], number]>([
    ['no boosts', [], 1],
    ['a multiplier of 2', [mult('2')], 2],
    ['strongest multiplier', [mult('2'), mult('3.9')], 3],
    ['finger boosts are not multipliers', [finger('4')], 1],
    ['numeric values are read too', [mult(6)], 6],
  ])('%s', (_name, boosts, expected) => {
    expect(activeMultiplier(boosts)).toBe(expected);
  });
});
