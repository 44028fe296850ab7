// A compact card for one intent, listed by the screens that show open payments.
import type { PaymentIntent } from '../client';
import { useAccountFrozen } from '../shell/frozen';
import { formatDateTime } from '../shell/helpers/formatDateTime';
import { StatusPill } from '../shell/widgets/StatusPill';
import { FROZEN_PAYMENT_MESSAGE, isPayableIntent, requiredNetworkName, summaryTitle, tokenSymbol } from './intentRules';
import { TxHashCopyButton } from './TxHashCopyButton';
import './payments.css';

export interface PaymentSummaryCardProps {
  intent: PaymentIntent;
  cancelling: boolean;
  onPay(): void;
  onCancel(): void;
}

export const ALREADY_SUBMITTED_NOTE = 'This payment was already submitted and cannot be cancelled.';

export function summaryCardState(intent: PaymentIntent, frozen: boolean, cancelling: boolean, nowMs: number = Date.now()) {
  const payable = isPayableIntent(intent, nowMs);
  const cancellable = payable && !frozen && !cancelling;
  return {
    title: summaryTitle(intent),
    payLabel: frozen ? 'Account Frozen' : payable ? 'Pay Now' : 'View Status',
    payPrimary: !frozen && payable,
    payDisabled: frozen,
    cancelLabel: cancelling ? 'Cancelling...' : cancellable ? 'Cancel' : 'Cannot Cancel',
    cancelDisabled: !cancellable,
    note: frozen ? FROZEN_PAYMENT_MESSAGE : !cancellable && intent.status !== 'pending' ? ALREADY_SUBMITTED_NOTE : null,
  };
}

export function PaymentSummaryCard({ intent, cancelling, onPay, onCancel }: PaymentSummaryCardProps) {
  const frozen = useAccountFrozen();
  const state = summaryCardState(intent, frozen, cancelling);
  return (
    <article className="card payment-summary" aria-label={state.title}>
      <div className="payment-summary__head">
        <h3 className="payment-summary__title">{state.title}</h3>
        <StatusPill value={intent.status} />
      </div>
      <p className="payment-summary__amount">
        {intent.expectedAmount} {tokenSymbol(intent)} · {requiredNetworkName(intent)}
      </p>
      {intent.expiresAt && <p className="muted-text">Expires: {formatDateTime(intent.expiresAt)}</p>}
      {intent.submittedTxHash && (
        <p className="payment-summary__tx">
          <span className="muted-text">TX:</span> <TxHashCopyButton value={intent.submittedTxHash} />
        </p>
      )}
      <div className="payment-summary__actions">
        <button type="button" className={state.payPrimary ? 'button button--primary' : 'button button--secondary'} disabled={state.payDisabled} onClick={onPay}>
          {state.payLabel}
        </button>
        <button type="button" className="button button--secondary" disabled={state.cancelDisabled} onClick={onCancel}>
          {state.cancelLabel}
        </button>
      </div>
      {state.note && <p className="muted-text payment-summary__note">{state.note}</p>}
    </article>
  );
}
