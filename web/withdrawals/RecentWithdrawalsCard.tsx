// Card "Recent Withdrawals": the latest requests with their network and status.
import type { UseQueryResult } from '@tanstack/react-query';
import type { WithdrawalsPage } from '../client';
import { ErrorNotice, ListRow, MutedText, SectionCard, statusLabel } from '../shell';
import { withdrawalDescription, withdrawalTitle } from './rules';

export function RecentWithdrawalsCard({ withdrawals }: { withdrawals: UseQueryResult<WithdrawalsPage> }) {
  const items = withdrawals.data?.items ?? [];
  return (
    <SectionCard title="Recent Withdrawals" className="withdrawals-wide">
      {withdrawals.isPending && <MutedText>Loading withdrawals...</MutedText>}
      {withdrawals.isError && <ErrorNotice error={withdrawals.error} onRetry={() => void withdrawals.refetch()} />}
      {withdrawals.isSuccess && items.length === 0 && <MutedText>No withdrawal requests yet.</MutedText>}
      {items.map((item, index) => (
        <ListRow key={item.id ?? index} title={withdrawalTitle(item.sourceType)} description={withdrawalDescription(item)} right={statusLabel(item.status, 'Pending')} />
      ))}
    </SectionCard>
  );
}
