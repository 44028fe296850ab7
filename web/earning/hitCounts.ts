// Hit counts travel as decimal texts and can exceed what a double holds
// exactly, so every count the tap screen shows or compares is a bigint.

const DECIMAL_INTEGER = /^[+-]?\d+$/;

/** A service hit count as a bigint: negatives become 0, non-integers their positive integer part, junk 0. */
export function toHitCount(value: unknown): bigint {
  if (value === undefined || value === null) return 0n;
  const text = String(value).trim();
  if (DECIMAL_INTEGER.test(text)) {
    const parsed = BigInt(text);
    return parsed < 0n ? 0n : parsed;
  }
  const number = Number(text);
  if (text === '' || !Number.isFinite(number) || number <= 0) return 0n;
  return BigInt(Math.trunc(number));
}

export function minHits(a: bigint, b: bigint): bigint {
  return a < b ? a : b;
}

export function maxHits(a: bigint, b: bigint): bigint {
  return a > b ? a : b;
}

/** Non-negative difference: a count never shows below zero. */
export function hitsLeft(total: bigint, used: bigint): bigint {
  return total > used ? total - used : 0n;
}

const formatter = new Intl.NumberFormat();

/** A count in the user's locale (bigints format exactly, without rounding). */
export function formatHits(value: bigint): string {
  return formatter.format(value);
}
