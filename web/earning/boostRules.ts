// How active boosts shape tapping: the strongest "multifinger" boost sets how
// many taps one press counts, the strongest "multiplier" boost scales the hits.

import type { BoostRecord } from '../client';

function effectValue(boost: BoostRecord): number {
  const raw = boost.effectValueSnapshot;
  if (raw === undefined || raw === null) return 1;
  return Number(raw);
}

/** The integer strength of the strongest boost of a category; 1 when there is none or it is not above 1. */
export function strongestEffect(boosts: readonly BoostRecord[], category: string): number {
  let best: number | null = null;
  for (const boost of boosts) {
    if (boost.category !== category) continue;
    const value = effectValue(boost);
    // A value that is not a number never outranks a real one.
    if (best === null || (!Number.isNaN(value) && (Number.isNaN(best) || value > best))) best = value;
  }
  if (best === null || !Number.isFinite(best) || best <= 1) return 1;
  return Math.trunc(best);
}

export function activeFingerCount(boosts: readonly BoostRecord[]): number {
  return strongestEffect(boosts, 'multifinger');
}

export function activeMultiplier(boosts: readonly BoostRecord[]): number {
  return strongestEffect(boosts, 'multiplier');
}
