// The six-digit code of two-factor sign-in, confirmation and withdrawals.

export const CODE_LENGTH = 6;

/**
 * What a code field keeps of the typed text: its digits, at most six. Code fields have no
 * maxLength: the browser would cut a pasted "123 456" to six characters before the space goes.
 */
export function codeDigits(typed: string): string {
  return typed.replace(/\D/g, '').slice(0, CODE_LENGTH);
}

export function isCompleteCode(code: string): boolean {
  return /^\d{6}$/.test(code);
}
