// The one way a failure becomes the text the user reads: a service ApiError
// (its message is already the user's text, see client/messages.ts), no answer
// at all, a host's refusal (a plain string), a wallet's or a passkey's error.
// Wallet and payment texts get friendly wording; internal-looking or over-long
// messages are hidden behind a generic payment text.
import { isApiError } from '../../client/ApiError';
import { endsSession } from '../../client/messages';

export const PAYMENT_FALLBACK =
  'Payment could not be completed. Check your wallet, network, and token balance, then try again.';
export const WALLET_NETWORK_FAILURE = 'Wallet network error. Switch to the required network and try again.';

const RULES: ReadonlyArray<{ needles: readonly string[]; text: string }> = [
  {
    needles: ['user rejected', 'user denied', 'rejected the request', 'denied transaction'],
    text: 'Payment was cancelled. No funds were sent.',
  },
  { needles: ['insufficient funds'], text: 'Your wallet does not have enough balance to complete this payment.' },
  {
    needles: ['wrong network', 'switching network'],
    text: WALLET_NETWORK_FAILURE,
  },
  {
    needles: ['origin not allowed'],
    text: 'Wallet connection is not available for this domain right now. Please try again later.',
  },
  {
    needles: ['request arguments', 'contract call', 'metamask tx signature', 'prisma', 'database', 'stack'],
    text: PAYMENT_FALLBACK,
  },
];

/** A message as the user may read it: the wallet rules above, else unchanged. */
function friendly(message: string): string {
  const lower = message.toLowerCase();
  for (const rule of RULES) {
    if (rule.needles.some((needle) => lower.includes(needle))) return rule.text;
  }
  if (message.length > 240) return PAYMENT_FALLBACK;
  return message;
}

/** The message a thrown value carries: an error's, a host's plain string, or a passkey prompt's `message`. */
export function messageOf(error: unknown): string | undefined {
  if (error instanceof Error) return error.message;
  if (typeof error === 'string') return error;
  if (typeof error === 'object' && error !== null && typeof (error as { message?: unknown }).message === 'string') {
    return (error as { message: string }).message;
  }
  return undefined;
}

export interface FailureReading {
  /** Shown when the failure carries no text of its own. */
  fallback?: string;
  /**
   * Also read failures that are not Error objects: the host refuses with a plain
   * string, a passkey prompt may reject with an object carrying `message`.
   */
  anyMessage?: boolean;
}

/**
 * The text the user sees for a failure. A fallback (given alone or in the
 * reading) stands in for a failure without text of its own; without one, a
 * thrown value that is not an error object reads "Something went wrong.".
 */
export function failureText(error: unknown, reading: string | FailureReading = {}): string {
  const { fallback, anyMessage = false } = typeof reading === 'string' ? { fallback: reading } : reading;
  const message = error instanceof Error || anyMessage ? messageOf(error) : undefined;
  if (fallback !== undefined && (message === undefined || message.trim() === '')) return fallback;
  return friendly(message ?? 'Something went wrong.');
}

/** The service refused the session itself (not a sign-in's details): the user has to sign in again. */
export function isSessionExpiry(error: unknown): boolean {
  return isApiError(error) && endsSession(error.status, error.payload);
}
