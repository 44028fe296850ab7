// Token amounts arrive as decimal texts in whole tokens; the transfer needs an
// integer count of base units. Done on digits alone, never through floating point.

const PLAIN_DECIMAL = /^([0-9]+)(?:\.([0-9]+))?$/;

export class AmountFormatError extends Error {
  constructor(readonly text: string) {
    super(`The payment amount "${text}" is not a plain decimal number.`);
    this.name = 'AmountFormatError';
  }
}

/**
 * `text` as base units of a token with `decimals` digits: the fraction is padded to
 * `decimals` digits; extra digits round half up at the last kept digit, carrying
 * into the whole part. Only digits with an optional "." between digits are read.
 */
export function toTokenUnits(text: string, decimals: number): bigint {
  if (!Number.isSafeInteger(decimals) || decimals < 0) throw new RangeError(`Token decimals must be a whole number, got ${decimals}.`);
  const match = PLAIN_DECIMAL.exec(text);
  if (!match) throw new AmountFormatError(text);
  const [, whole, fraction = ''] = match;
  const kept = fraction.slice(0, decimals).padEnd(decimals, '0');
  const units = BigInt(whole + kept);
  const firstDropped = fraction.charAt(decimals);
  return firstDropped !== '' && firstDropped >= '5' ? units + 1n : units;
}

/** The token's decimals, 18 when the intent does not say. */
export function tokenDecimals(token: { decimals?: number } | undefined): number {
  return token?.decimals ?? 18;
}
