// What the UI decides from a payment intent on its own: expiry by the local
// clock, which intents are open or payable, and the texts shown for one.
import type { PaymentIntent } from '../client';

const OPEN_STATUSES = new Set(['pending', 'submitted', 'verifying']);
const FINAL_STATUSES = new Set(['confirmed', 'expired', 'rejected']);

export const UNAVAILABLE_METHOD_MESSAGE =
  'This payment method is temporarily unavailable. Please choose another method or try again later.';
export const FROZEN_PAYMENT_MESSAGE = 'Payment actions are unavailable while your account is frozen.';

/** `expiresAt` is set and not later than now. An unreadable time counts as not set. */
export function isExpiredLocally(intent: Pick<PaymentIntent, 'expiresAt'>, nowMs: number = Date.now()): boolean {
  if (!intent.expiresAt) return false;
  const at = Date.parse(intent.expiresAt);
  return Number.isFinite(at) && at <= nowMs;
}

export function isOpenIntent(intent: Pick<PaymentIntent, 'expiresAt' | 'status'>, nowMs: number = Date.now()): boolean {
  return !isExpiredLocally(intent, nowMs) && OPEN_STATUSES.has(intent.status ?? '');
}

/** Pending, nothing reported yet; the dialog itself ignores the local expiry. */
export function isPayableHere(intent: Pick<PaymentIntent, 'status' | 'submittedTxHash'>): boolean {
  return intent.status === 'pending' && !intent.submittedTxHash;
}

export function isPayableIntent(intent: Pick<PaymentIntent, 'expiresAt' | 'status' | 'submittedTxHash'>, nowMs: number = Date.now()): boolean {
  return !isExpiredLocally(intent, nowMs) && isPayableHere(intent);
}

export function isFinalStatus(status: string | undefined): boolean {
  return FINAL_STATUSES.has(status ?? '');
}

export function isSubmittedStatus(status: string | undefined): boolean {
  return status === 'submitted' || status === 'verifying';
}

/** The chain to pay on; none when the intent has no chain or chain 0. */
export function targetChainId(intent: Pick<PaymentIntent, 'chainConfig'>): number | null {
  const chainId = intent.chainConfig?.chainId;
  return chainId && Number.isSafeInteger(chainId) && chainId > 0 ? chainId : null;
}

export function tokenSymbol(intent: Pick<PaymentIntent, 'token'>): string {
  return intent.token?.symbol || 'USDT';
}

export function requiredNetworkName(intent: Pick<PaymentIntent, 'chainConfig'>): string {
  return intent.chainConfig?.chainName || 'Required network';
}

export function summaryTitle(intent: Pick<PaymentIntent, 'targetType' | 'packageChangeKind'>): string {
  if (intent.targetType === 'package') return intent.packageChangeKind === 'upgrade' ? 'Package Upgrade Payment' : 'Package Payment';
  if (intent.targetType === 'withdrawal_fee') return 'Withdrawal Fee';
  return 'Boost Payment';
}
