import { describe, expect, it } from 'vitest';
import {
  avatarLetter,
  dateOfBirthText,
  displayName,
  isProfileChanged,
  isProfileValid,
  latestBirthDate,
  profileButtonState,
  profileFieldsFrom,
  profileSaveDisabled,
  profileUpdateBody,
  type ProfileFields,
} from './profileForm';

const loaded: ProfileFields = { firstName: 'Dana', lastName: 'Demo', nickname: 'dana', dateOfBirth: '1990-04-12' };

describe('date of birth', () => {
  it.each([
    ['1990-04-12T00:00:00.000Z', '1990-04-12'],
    ['1990-04-12 00:00:00+02', '1990-04-12'],
    ['1990-04-12', '1990-04-12'],
    ['1990-4-1', '1990-4-1'],
    ['', ''],
    [null, ''],
    [undefined, ''],
    [19900412, ''],
  ])('%j gives %j', (stored, shown) => {
    expect(dateOfBirthText(stored)).toBe(shown);
  });

  it('a stored timestamp fills the form so that nothing counts as changed', () => {
    const form = profileFieldsFrom({ ...loaded, dateOfBirth: '1990-04-12T00:00:00.000Z' });
    expect(form).toEqual(loaded);
    expect(isProfileChanged(form, profileFieldsFrom({ ...loaded, dateOfBirth: '1990-04-12T00:00:00.000Z' }))).toBe(false);
    expect(profileButtonState(false, false)).toBe('saved');
  });

  it('absent fields fill as empty texts', () => {
    expect(profileFieldsFrom({ firstName: null })).toEqual({ firstName: '', lastName: '', nickname: '', dateOfBirth: '' });
    expect(profileFieldsFrom(undefined)).toEqual({ firstName: '', lastName: '', nickname: '', dateOfBirth: '' });
  });

  it('the latest date is today in UTC, also late in the evening west of Greenwich', () => {
    expect(latestBirthDate(new Date('2026-03-01T23:30:00-05:00'))).toBe('2026-03-02');
  });
});

describe('profile validity and change', () => {
  it.each<[string, Partial<ProfileFields>, boolean, boolean]>([
    ['unchanged', {}, true, false],
    ['spaces around the names only', { firstName: '  Dana ', lastName: 'Demo\t', nickname: ' dana' }, true, false],
    ['a new first name', { firstName: 'Dina' }, true, true],
    ['a new nickname', { nickname: 'dee' }, true, true],
    ['a new date', { dateOfBirth: '1991-04-12' }, true, true],
    ['a blank first name', { firstName: '   ' }, false, true],
    ['a blank last name', { lastName: '' }, false, true],
    ['a blank nickname', { nickname: ' ' }, false, true],
    ['no date', { dateOfBirth: '' }, false, true],
    ['a date without padding', { dateOfBirth: '1990-4-12' }, false, true],
    ['a date with a time', { dateOfBirth: '1990-04-12T00:00' }, false, true],
  ])('%s', (_, edit, valid, changed) => {
    const form = { ...loaded, ...edit };
    expect(isProfileValid(form)).toBe(valid);
    expect(isProfileChanged(form, loaded)).toBe(changed);
  });

  it.each([
    [{ frozen: false, saving: false, valid: true, changed: true }, false],
    [{ frozen: true, saving: false, valid: true, changed: true }, true],
    [{ frozen: false, saving: true, valid: true, changed: true }, true],
    [{ frozen: false, saving: false, valid: false, changed: true }, true],
    [{ frozen: false, saving: false, valid: true, changed: false }, true],
  ])('save disabled for %j: %s', (state, disabled) => {
    expect(profileSaveDisabled(state)).toBe(disabled);
  });

  it('the button reads saving over changed', () => {
    expect([profileButtonState(true, true), profileButtonState(false, true), profileButtonState(false, false)]).toEqual(['saving', 'save', 'saved']);
  });

  it('the body trims the names and sends the date as entered', () => {
    expect(profileUpdateBody({ firstName: ' Dana ', lastName: 'Demo ', nickname: '\tdana', dateOfBirth: '1990-04-12' })).toEqual(loaded);
  });
});

describe('display name', () => {
  it.each([
    [{ nickname: '  Dee ' }, { username: 'dana', nickname: 'd' }, 'Dee'],
    [{ nickname: '   ' }, { username: 'dana', nickname: 'd' }, 'dana'],
    [{}, { username: '', nickname: 'signup_name' }, 'signup_name'],
    [null, null, 'User'],
  ])('profile %j, user %j → %s', (profile, user, name) => {
    expect(displayName(profile, user, 'User')).toBe(name);
  });

  it.each([['dana', 'D'], ['élan', 'É'], ['', '']])('avatar of %j is %j', (name, letter) => {
    expect(avatarLetter(name)).toBe(letter);
  });
});
