// The withdrawal screen's queries. The address is read only here; the withdrawals, the
// eligibility and the payment methods are shared with other screens and the payment dialog.
import { queryOptions } from '@tanstack/react-query';
import type { RavelbloomClient } from '../client/RavelbloomClient';
import type { QueryEnabled } from '../shell';

export const withdrawalKeys = {
  wallet: () => ['web-withdrawal-wallet'] as const,
};

export const withdrawalWalletQueryOptions = (client: Pick<RavelbloomClient, 'withdrawalWallet'>, enabled: QueryEnabled = true) =>
  queryOptions({ queryKey: withdrawalKeys.wallet(), queryFn: () => client.withdrawalWallet(), enabled });
