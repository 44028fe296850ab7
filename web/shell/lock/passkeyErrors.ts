// Browsers report a missing or refused platform authenticator in several ways;
// all of them mean the user should fall back to the password.
import { failureText, messageOf } from '../errors/failureText';

const UNAVAILABLE_MARKERS = ['not supported', 'securityerror', 'notallowederror'];

export const PASSKEY_UNAVAILABLE =
  'Passkey authentication is unavailable in this browser. Use password confirmation instead.';

export function passkeyAuthenticationErrorText(error: unknown): string {
  const message = messageOf(error) ?? '';
  // DOMExceptions carry the telling part in their name, so it is read too.
  const lower = `${errorNameOf(error)} ${message}`.toLowerCase();
  if (UNAVAILABLE_MARKERS.some((marker) => lower.includes(marker))) return PASSKEY_UNAVAILABLE;
  return failureText(error, { fallback: 'Passkey authentication failed.', anyMessage: true });
}

function errorNameOf(error: unknown): string {
  if (typeof error === 'object' && error !== null && typeof (error as { name?: unknown }).name === 'string') {
    return (error as { name: string }).name;
  }
  return '';
}
