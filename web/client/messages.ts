// The one place that decides which text of a failure reaches the user.
import { errorCodeOf, serverMessageOf } from './payload';

export const Messages = {
  sessionExpired: 'Your session has expired. Please log in again.',
  invalidCredentials: 'Invalid email or password.',
  confirmIdentity: 'Confirm your identity to continue.',
  wrongAccountPassword: 'Incorrect account password.',
  banned: 'This account is banned. Contact Ravelbloom support for more information.',
  frozen:
    'Account frozen — You can view your account, but earning, purchases, withdrawals, and account changes are unavailable. Contact Ravelbloom if you need more information.',
  verifyEmail: 'Please verify your email before continuing.',
  forbidden: 'This action is not available for your account.',
  notFound: 'The requested item could not be found.',
  purchaseConflict: 'This purchase conflicts with your current account state.',
  conflict: 'This action conflicts with an existing request.',
  tooManyRequests: 'Too many requests. Please wait a moment and try again.',
  maintenance: 'Ravelbloom is temporarily under maintenance. New transactions and account changes are unavailable.',
  serverError: 'Something went wrong. Please try again later.',
  checkDetails: 'We could not complete this request. Please check the details and try again.',
  generic: 'We could not complete this request. Please try again.',
  timeout: 'The request took too long. Please check your connection and try again.',
  // No answer at all (no connection, name not resolved, refused, TLS): the engines' own texts differ and say nothing to a user.
  unreachable: "Ravelbloom can't be reached. Check your connection and try again.",
  signInIncomplete: 'Sign-in could not be completed. Please try again.',
} as const;

const INTERNAL_HINTS = [
  'prisma',
  'database',
  'query',
  'constraint',
  'stack',
  'token store',
  'refresh token response',
  'request failed with',
  'internal server',
];

/** Server texts that leak implementation details are not shown to the user. */
export function looksInternal(message: string): boolean {
  if (message.length > 240) return true;
  const lower = message.toLowerCase();
  return INTERNAL_HINTS.some((hint) => lower.includes(hint));
}

type Refusal = 'attempts' | 'credentials' | 'session';

/** What a 401 refuses: a sign-in tried too often, a sign-in's details, or the session itself. */
function refusalOf(m: string, code: string | undefined): Refusal {
  if ((code === 'auth_login_attempts' || code === 'auth_2fa_attempts') && m !== '') return 'attempts';
  const lower = m.toLowerCase();
  if (lower.includes('invalid credentials') || lower.includes('user not found')) return 'credentials';
  return 'session';
}

function unauthorized(m: string, code: string | undefined): string {
  const refusal = refusalOf(m, code);
  if (refusal === 'attempts') return m;
  return refusal === 'credentials' ? Messages.invalidCredentials : Messages.sessionExpired;
}

/** True when a failed answer ends the session, so the user has to sign in again. */
export function endsSession(status: number, payload: unknown): boolean {
  return status === 401 && refusalOf(serverMessageOf(payload), errorCodeOf(payload)) === 'session';
}

const FORBIDDEN_BY_CODE: Record<string, string> = {
  recent_unlock_required: Messages.confirmIdentity,
  recent_unlock_failed: Messages.wrongAccountPassword,
  account_banned: Messages.banned,
  account_frozen: Messages.frozen,
};

function forbidden(lower: string, code: string | undefined): string {
  if (code !== undefined && Object.hasOwn(FORBIDDEN_BY_CODE, code)) return FORBIDDEN_BY_CODE[code];
  if (lower.includes('account is restricted')) return Messages.banned;
  if (lower.includes('email')) return Messages.verifyEmail;
  return Messages.forbidden;
}

/** Maps a failed response to the one message the user sees. */
export function messageForStatus(status: number, payload: unknown): string {
  const m = serverMessageOf(payload);
  const lower = m.toLowerCase();
  const code = errorCodeOf(payload);
  switch (status) {
    case 401:
      return unauthorized(m, code);
    case 403:
      return forbidden(lower, code);
    case 404:
      return Messages.notFound;
    case 409:
      if (code?.startsWith('purchase_')) return m !== '' ? m : Messages.purchaseConflict;
      return Messages.conflict;
    case 429:
      return code === 'auth_rate_limit' && m !== '' ? m : Messages.tooManyRequests;
  }
  if (status === 503 && code === 'maintenance_mode') return Messages.maintenance;
  if (status >= 500) return Messages.serverError;
  if (looksInternal(m)) return Messages.checkDetails;
  return m !== '' ? m : Messages.generic;
}
