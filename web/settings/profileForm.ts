// Rules of the profile form: filling from the loaded profile, validity, change, the request body
// and the name shown for the account.

export interface ProfileFields {
  firstName: string;
  lastName: string;
  nickname: string;
  /** The date field's text: YYYY-MM-DD, or empty. */
  dateOfBirth: string;
}

export interface LoadedProfile {
  firstName?: string | null;
  lastName?: string | null;
  nickname?: string | null;
  dateOfBirth?: string | null;
}

export interface AccountUser {
  username?: string | null;
  nickname?: string | null;
}

const DATE_TEXT = /^\d{4}-\d{2}-\d{2}$/;

/** The service may store a full timestamp; the date field takes only its calendar date. */
export function dateOfBirthText(value: unknown): string {
  return typeof value === 'string' ? value.slice(0, 10) : '';
}

const textOf = (value: unknown) => (typeof value === 'string' ? value : '');

export function profileFieldsFrom(profile: LoadedProfile | null | undefined): ProfileFields {
  return {
    firstName: textOf(profile?.firstName),
    lastName: textOf(profile?.lastName),
    nickname: textOf(profile?.nickname),
    dateOfBirth: dateOfBirthText(profile?.dateOfBirth),
  };
}

export function isProfileValid(form: ProfileFields): boolean {
  return (
    form.firstName.trim() !== '' &&
    form.lastName.trim() !== '' &&
    form.nickname.trim() !== '' &&
    DATE_TEXT.test(form.dateOfBirth)
  );
}

export function isProfileChanged(form: ProfileFields, loaded: ProfileFields): boolean {
  return (
    form.firstName.trim() !== loaded.firstName.trim() ||
    form.lastName.trim() !== loaded.lastName.trim() ||
    form.nickname.trim() !== loaded.nickname.trim() ||
    form.dateOfBirth !== loaded.dateOfBirth
  );
}

export function profileUpdateBody(form: ProfileFields): ProfileFields {
  return {
    firstName: form.firstName.trim(),
    lastName: form.lastName.trim(),
    nickname: form.nickname.trim(),
    dateOfBirth: form.dateOfBirth,
  };
}

export type ProfileButtonState = 'saving' | 'save' | 'saved';

export function profileButtonState(saving: boolean, changed: boolean): ProfileButtonState {
  if (saving) return 'saving';
  return changed ? 'save' : 'saved';
}

export function profileSaveDisabled(state: { frozen: boolean; saving: boolean; valid: boolean; changed: boolean }): boolean {
  return state.frozen || state.saving || !state.valid || !state.changed;
}

/** The profile's nickname, else the user name, else the fallback text ("User"). */
export function displayName(profile: LoadedProfile | null | undefined, user: AccountUser | null | undefined, fallback: string): string {
  const nickname = textOf(profile?.nickname).trim();
  if (nickname) return nickname;
  const name = textOf(user?.username) || textOf(user?.nickname);
  return name || fallback;
}

export function avatarLetter(name: string): string {
  return Array.from(name)[0]?.toUpperCase() ?? '';
}

/** The latest date of birth the date field offers: today in UTC. */
export function latestBirthDate(now: Date): string {
  return now.toISOString().slice(0, 10);
}
