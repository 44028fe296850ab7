// The activity tab: open payments to continue or cancel, the type filter and the timeline of the
// filter's first page of records, each opening its details.
import { useState } from 'react';
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { CreditCard } from 'lucide-react';
import type { PaymentIntent } from '../client';
import { isOpenIntent, PaymentDialog, PaymentSummaryCard, TxHashCopyButton } from '../payments';
import { ErrorNotice, formatDateTime, MutedText, paymentIntentsQueryOptions, SectionCard, sharedKeys, useClient, useSessionGate } from '../shell';
import { ActivityDetailsDialog } from './ActivityDetailsDialog';
import { ActivityIcon } from './ActivityIcon';
import { ACTIVITY_FILTERS, activityTone, filterLabel, normaliseTitle, totalCaption, typeLabel, type ActivityFilter } from './activityRules';
import { historyQueryOptions, type ActivityRecord } from './queries';
import './activity.css';

function useCancelIntent() {
  const client = useClient();
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: (id: string) => client.cancelPaymentIntent(id),
    onSuccess: () =>
      Promise.all(
        [sharedKeys.paymentIntents(), sharedKeys.clientPackages(), sharedKeys.clientBoosts(), sharedKeys.dashboard(), sharedKeys.history()].map((queryKey) =>
          queryClient.invalidateQueries({ queryKey }),
        ),
      ),
  });
}

export function ActivityScreen() {
  const client = useClient();
  const gate = useSessionGate();
  const [filter, setFilter] = useState<ActivityFilter>('all');
  const [selected, setSelected] = useState<ActivityRecord | null>(null);
  const history = useQuery(historyQueryOptions(client, filter, gate));
  // A read that failed before any answer has no total to show: a dash, not a zero.
  const total = history.isError && history.data === undefined ? '—' : (history.data?.total ?? 0);

  return (
    <div className="activity-screen">
      {selected && <ActivityDetailsDialog record={selected} onClose={() => setSelected(null)} />}
      <section className="card activity-total" aria-label={totalCaption(filter)}>
        <div>
          <p className="activity-total__number">{total}</p>
          <p className="muted-label">{totalCaption(filter)}</p>
        </div>
        <span className="activity-chip activity-chip--selected">{filterLabel(filter)}</span>
      </section>
      <PendingPayments />
      <div className="activity-filters" role="group" aria-label="Activity type">
        {ACTIVITY_FILTERS.map((value) => (
          <button
            key={value}
            type="button"
            aria-pressed={filter === value}
            className={filter === value ? 'activity-chip activity-chip--selected' : 'activity-chip'}
            onClick={() => setFilter(value)}
          >
            {filterLabel(value)}
          </button>
        ))}
      </div>
      <SectionCard title="Activity">
        {history.isPending && <MutedText>Loading activity...</MutedText>}
        {history.isError && <ErrorNotice error={history.error} onRetry={() => void history.refetch()} />}
        {history.isSuccess && history.data.items.length === 0 && (
          <div className="activity-empty">
            <p className="activity-empty__title">No activity found</p>
            <MutedText>Rewards, spending, withdrawals, tasks, referrals, packages, and boosts will appear here.</MutedText>
          </div>
        )}
        {history.data && history.data.items.length > 0 && (
          <ol className="activity-timeline">
            {history.data.items.map((record, index) => (
              <TimelineEntry key={record.id} record={record} last={index === history.data.items.length - 1} onSelect={() => setSelected(record)} />
            ))}
          </ol>
        )}
      </SectionCard>
    </div>
  );
}

function TimelineEntry({ record, last, onSelect }: { record: ActivityRecord; last: boolean; onSelect(): void }) {
  const tone = activityTone(record.type, record.direction);
  const amount = <span className={`activity-amount activity-tone--${tone}`}>{record.amountText || '—'}</span>;
  return (
    <li className="activity-entry">
      <div className="activity-entry__rail">
        <ActivityIcon type={record.type} direction={record.direction} />
        {!last && <span className="activity-entry__line" aria-hidden />}
      </div>
      <div className="activity-entry__card">
        <button type="button" className="activity-entry__open" onClick={onSelect}>
          <span className="activity-entry__title">{normaliseTitle(record.title)}</span>
          {!record.txHash && amount}
        </button>
        {record.txHash && (
          <div className="activity-entry__tx">
            <TxHashCopyButton value={record.txHash} />
            {amount}
          </div>
        )}
        <div className="activity-entry__meta">
          <span className="activity-chip">{typeLabel(record.type)}</span>
          <span className="muted-label">{formatDateTime(record.createdAt)}</span>
        </div>
      </div>
    </li>
  );
}

function PendingPayments() {
  const client = useClient();
  const intents = useQuery(paymentIntentsQueryOptions(client, useSessionGate()));
  const cancel = useCancelIntent();
  const [openIntent, setOpenIntent] = useState<PaymentIntent | null>(null);
  const now = Date.now();
  const open = (intents.data ?? []).filter((intent) => isOpenIntent(intent, now));
  return (
    <>
      {openIntent && <PaymentDialog intent={openIntent} onClear={() => setOpenIntent(null)} />}
      <SectionCard title="Pending Payments">
        <p className="activity-pending__intro">
          <CreditCard size={16} aria-hidden /> Continue, check, or cancel package and boost payments.
        </p>
        {intents.isPending && <MutedText>Loading pending payments...</MutedText>}
        {intents.isError && <ErrorNotice error={intents.error} onRetry={() => void intents.refetch()} />}
        {intents.isSuccess && open.length === 0 && (
          <div className="activity-empty">
            <p className="activity-empty__title">No pending payments</p>
            <MutedText>Unpaid package and boost purchases will appear here.</MutedText>
          </div>
        )}
        {open.length > 0 && (
          <ul className="activity-pending">
            {open.map((intent) => (
              <li key={intent.id}>
                <PaymentSummaryCard
                  intent={intent}
                  cancelling={cancel.isPending && cancel.variables === intent.id}
                  onPay={() => setOpenIntent(intent)}
                  onCancel={() => intent.id && cancel.mutate(intent.id)}
                />
              </li>
            ))}
          </ul>
        )}
        {cancel.isError && <ErrorNotice error={cancel.error} />}
      </SectionCard>
    </>
  );
}
