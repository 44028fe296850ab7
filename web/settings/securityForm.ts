// Rules of the two-factor code fields and the password change form.

export const CODE_LENGTH = 6;
export const PASSWORD_MIN_LENGTH = 8;

/** What a code field keeps of the typed text: its digits, at most six. */
export function codeDigits(typed: string): string {
  return typed.replace(/\D/g, '').slice(0, CODE_LENGTH);
}

export function isCompleteCode(code: string): boolean {
  return /^\d{6}$/.test(code);
}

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
