// Browsers report a missing or refused platform authenticator in several ways;
// all of them mean the user should fall back to the password.
const UNAVAILABLE_MARKERS = ['not supported', 'securityerror', 'notallowederror'];

export const PASSKEY_UNAVAILABLE =
  'Passkey authentication is unavailable in this browser. Use password confirmation instead.';

export function passkeyAuthenticationErrorText(error: unknown): string {
  const message = errorMessageOf(error);
  // DOMExceptions carry the telling part in their name, so it is read too.
  const lower = `${errorNameOf(error)} ${message}`.toLowerCase();
  if (UNAVAILABLE_MARKERS.some((marker) => lower.includes(marker))) return PASSKEY_UNAVAILABLE;
  return message || 'Passkey authentication failed.';
}

/** The error's own message, or the empty text when it carries none. */
export function errorMessageOf(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === 'object' && error !== null && typeof (error as { message?: unknown }).message === 'string') {
    return (error as { message: string }).message;
  }
  return '';
}

function errorNameOf(error: unknown): string {
  if (typeof error === 'object' && error !== null && typeof (error as { name?: unknown }).name === 'string') {
    return (error as { name: string }).name;
  }
  return '';
}
