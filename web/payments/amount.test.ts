import { describe, expect, it } from 'vitest';
import { AmountFormatError, toTokenUnits, tokenDecimals } from './amount';

describe('amount in token units', () => {
  it.each([
    ['1.5', 6, 1_500_000n],
    ['1.5', 18, 1_500_000_000_000_000_000n],
    ['12', 6, 12_000_000n],
    ['0', 6, 0n],
    ['007.25', 2, 725n],
    ['0.000001', 6, 1n],
    ['0.0000004', 6, 0n],
    ['0.0000005', 6, 1n],
    ['0.9999995', 6, 1_000_000n],
    ['9.9999995', 6, 10_000_000n],
    ['9.99999949999', 6, 9_999_999n],
    ['1.25', 1, 13n],
    ['2.5', 0, 3n],
    ['2.4', 0, 2n],
    ['123456789012345678901234567890.123456789012345678', 18, 123456789012345678901234567890123456789012345678n],
  ])('%s with %i decimals is %s units', (text, decimals, units) => {
    expect(toTokenUnits(text, decimals)).toBe(units);
  });

  // A plain decimal number: digits, optionally "." and more digits. Anything the
  // service would not write for an amount is refused rather than guessed at.
  it.each(['', '1.', '.5', '-1', '+1', '1e3', '1,5', ' 1', '1 ', '0x10', 'NaN', 'Infinity', '1.2.3', '１'])('refuses %j', (text) => {
    expect(() => toTokenUnits(text, 6)).toThrow(AmountFormatError);
  });

  it('refuses decimals that are no whole number', () => {
    expect(() => toTokenUnits('1', -1)).toThrow(RangeError);
    expect(() => toTokenUnits('1', 1.5)).toThrow(RangeError);
  });

  it('takes 18 decimals when the token gives none', () => {
    expect(tokenDecimals(undefined)).toBe(18);
    expect(tokenDecimals({})).toBe(18);
    expect(tokenDecimals({ decimals: 6 })).toBe(6);
    expect(toTokenUnits('1.5', tokenDecimals({}))).toBe(1_500_000_000_000_000_000n);
  });
});
