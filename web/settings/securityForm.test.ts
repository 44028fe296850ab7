import { describe, expect, it } from 'vitest';
import { codeDigits, isCompleteCode, passwordChangeDisabled, passwordsMatch } from './securityForm';

describe('code fields', () => {
  it.each([
    ['123456', '123456'],
    ['123 456', '123456'],
    ['12-34-56', '123456'],
    ['1234567', '123456'],
    [' 12a3b4 5 6 7', '123456'],
    ['abc', ''],
    ['１２３', ''],
  ])('%j keeps %j', (typed, kept) => {
    expect(codeDigits(typed)).toBe(kept);
  });

  it.each([['123456', true], ['12345', false], ['', false], ['12345a', false]])('%j complete: %s', (code, complete) => {
    expect(isCompleteCode(code)).toBe(complete);
  });
});

describe('password change', () => {
  const ready = { currentPassword: 'old', newPassword: 'new-pass', confirmation: 'new-pass' };
  it.each([
    ['ready', ready, {}, false],
    ['frozen', ready, { frozen: true }, true],
    ['in flight', ready, { pending: true }, true],
    ['no current password', { ...ready, currentPassword: '' }, {}, true],
    ['new password of 7', { ...ready, newPassword: 'seven77' }, {}, true],
    ['confirmation of 7', { ...ready, confirmation: 'seven77' }, {}, true],
    ['different but long enough', { ...ready, confirmation: 'other-pass' }, {}, false],
  ])('%s', (_, form, state, disabled) => {
    expect(passwordChangeDisabled(form, { frozen: false, pending: false, ...state })).toBe(disabled);
  });

  it('a mismatch is found before anything is sent', () => {
    expect(passwordsMatch({ ...ready, confirmation: 'new-pass ' })).toBe(false);
    expect(passwordsMatch(ready)).toBe(true);
  });
});
