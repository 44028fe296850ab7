import { describe, expect, it } from 'vitest';
import { formatHits, hitsLeft, toHitCount } from './hitCounts';

describe('toHitCount', () => {
  it.each([
    ['plain count', '250', 250n],
    ['zero', '0', 0n],
    ['missing', undefined, 0n],
    ['null', null, 0n],
    ['empty text', '', 0n],
    ['negative becomes 0', '-5', 0n],
    ['surrounding blanks', ' 42 ', 42n],
    ['explicit plus', '+7', 7n],
    ['2^53 + 1 stays exact', '9007199254740993', 9007199254740993n],
    ['far beyond 2^64', '123456789012345678901234567890', 123456789012345678901234567890n],
    ['fraction keeps its integer part', '12.9', 12n],
    ['exponent form', '1e3', 1000n],
    ['negative fraction', '-3.5', 0n],
    ['not a number', 'abc', 0n],
    ['infinity', 'Infinity', 0n],
    ['hex is not a decimal count', '0x10', 16n],
    ['a number value', 17, 17n],
  ])('%s', (_name, input, expected) => {
    expect(toHitCount(input)).toBe(expected);
  });
});

describe('hit arithmetic', () => {
  it('never goes below zero and keeps precision past 2^53', () => {
    expect(hitsLeft(5n, 9n)).toBe(0n);
    expect(hitsLeft(9007199254740993n, 1n)).toBe(9007199254740992n);
  });

  it('formats big counts without rounding', () => {
    expect(formatHits(123456789012345678901n).replace(/\D/g, '')).toBe('123456789012345678901');
  });
});
