// Reading the service's error payloads: {message, error, code}.
import { isJsonObject } from './json';

/** The payload's trimmed `code`, when it is a non-blank string. */
export function errorCodeOf(payload: unknown): string | undefined {
  if (!isJsonObject(payload) || typeof payload.code !== 'string') return undefined;
  const code = payload.code.trim();
  return code === '' ? undefined : code;
}

/** The server's own text: `message` (a text or a list of texts), else `error`, else "". */
export function serverMessageOf(payload: unknown): string {
  if (!isJsonObject(payload)) return '';
  const { message, error } = payload;
  if (typeof message === 'string') return message;
  if (Array.isArray(message)) {
    return message.filter((item): item is string => typeof item === 'string' && item !== '').join(' ');
  }
  if (typeof error === 'string') return error;
  return '';
}

const BAN_PHRASES = ['account is banned', 'user is banned', 'account is restricted'];

/** True when the payload says the account is banned. */
export function isBannedPayload(payload: unknown): boolean {
  if (errorCodeOf(payload) === 'account_banned') return true;
  const text = serverMessageOf(payload).toLowerCase();
  return BAN_PHRASES.some((phrase) => text.includes(phrase));
}
