import { describe, expect, it } from 'vitest';
import { filterNickname, isValidNickname, suggestNickname } from './username';

describe('username rules', () => {
  it.each([
    ['', ''],
    ['   ', ''],
    ['Ab.C-d@example.com', 'abcd'],
    ['  Jane_Doe@example.com  ', 'jane_doe'],
    ['__x_y@example.com', 'x_y'],
    ['ab@example.com', 'user'],
    ['a.b@example.com', 'user'],
    ['@example.com', 'user'],
    ['no-at-sign-here', 'noatsignhere'],
    ['first@second@example.com', 'first'],
    ['Ünïcødé9@example.com', 'ncd9'],
    [`${'a'.repeat(40)}@example.com`, 'a'.repeat(30)],
  ])('suggests for %j: %j', (email, expected) => {
    expect(suggestNickname(email)).toBe(expected);
  });

  it.each([
    ['_alice', 'alice'],
    ['___', ''],
    ['Alice', 'alice'],
    ['a_b', 'a_b'],
    ['a b-c.d!', 'abcd'],
    ['x'.repeat(31), 'x'.repeat(30)],
  ])('the field keeps %j as %j', (typed, kept) => {
    expect(filterNickname(typed)).toBe(kept);
  });

  it.each([
    ['ab', false],
    ['abc', true],
    ['9ab', true],
    ['_ab', false],
    ['a__', true],
    ['Abc', false],
    ['a'.repeat(30), true],
    ['a'.repeat(31), false],
    ['ab-c', false],
  ])('%j valid: %s', (nickname, valid) => {
    expect(isValidNickname(nickname)).toBe(valid);
  });
});
