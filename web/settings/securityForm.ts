// Rules of the two-factor code fields and the password change form.

export { CODE_LENGTH, codeDigits, isCompleteCode } from '../shell';

export const PASSWORD_MIN_LENGTH = 8;

export interface PasswordFields {
  currentPassword: string;
  newPassword: string;
  confirmation: string;
}

export function passwordChangeDisabled(form: PasswordFields, state: { frozen: boolean; pending: boolean }): boolean {
  return (
    state.frozen ||
    state.pending ||
    form.currentPassword === '' ||
    form.newPassword.length < PASSWORD_MIN_LENGTH ||
    form.confirmation.length < PASSWORD_MIN_LENGTH
  );
}

export function passwordsMatch(form: PasswordFields): boolean {
  return form.newPassword === form.confirmation;
}
