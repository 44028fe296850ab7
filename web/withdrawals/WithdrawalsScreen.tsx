// The "wallet" tab: the withdrawal address and network, what a withdrawal still needs, the
// sources that can be withdrawn, and the latest requests.
import { useState } from 'react';
import { useQuery, useQueryClient } from '@tanstack/react-query';
import type { EligibilitySource, PaymentIntent } from '../client';
import { ConnectedWalletCard, PaymentDialog } from '../payments';
import {
  MutedText,
  SectionCard,
  paymentMethodsQueryOptions,
  sharedKeys,
  useAccountFrozen,
  useClient,
  useSessionGate,
  withdrawalEligibilityQueryOptions,
  withdrawalsQueryOptions,
} from '../shell';
import { AddressCard } from './AddressCard';
import { EligibilityCard } from './EligibilityCard';
import { withdrawalWalletQueryOptions } from './keys';
import { RecentWithdrawalsCard } from './RecentWithdrawalsCard';
import {
  feePaymentMethod,
  initialNetworkKey,
  isSourceButtonDisabled,
  offeredNetworks,
  readPaymentMethods,
  readiness,
  walletNetworkName,
} from './rules';
import { FROZEN_WITHDRAWALS_TEXT } from './texts';
import { useWithdrawalMutations } from './useWithdrawalMutations';
import { WithdrawalSourceCard } from './WithdrawalSourceCard';
import './withdrawals.css';

export interface WithdrawalsScreenProps {
  onOpenProfile(): void;
}

export function WithdrawalsScreen({ onOpenProfile }: WithdrawalsScreenProps) {
  const client = useClient();
  const enabled = useSessionGate();
  const frozen = useAccountFrozen();
  const queryClient = useQueryClient();
  const wallet = useQuery(withdrawalWalletQueryOptions(client, enabled));
  const eligibility = useQuery(withdrawalEligibilityQueryOptions(client, enabled));
  const withdrawals = useQuery(withdrawalsQueryOptions(client, enabled));
  const methods = useQuery({ ...paymentMethodsQueryOptions(client, enabled), select: readPaymentMethods });

  const [addressText, setAddressText] = useState('');
  const [selectedKey, setSelectedKey] = useState('');
  const [code, setCode] = useState('');
  const [feeIntent, setFeeIntent] = useState<PaymentIntent | null>(null);

  const mutations = useWithdrawalMutations({
    onAddressSaved: () => setAddressText(''),
    onCreateAnswered: () => setCode(''),
    onFeeIntent: setFeeIntent,
  });

  const walletData = wallet.data ?? {};
  const offered = offeredNetworks(walletData.availableNetworks);
  const networkKey = selectedKey || initialNetworkKey(offered, walletData.walletChainKey);
  const ready = readiness(eligibility.data, walletData.walletChainKey, code);
  const feeMethod = feePaymentMethod(methods.data ?? [], walletData.walletChainKey);
  const feeTokenId = feeMethod?.token.id || undefined;

  const sourceCard = (source: EligibilitySource, kind: 'package' | 'free', index: number) => {
    const sourceType = source.sourceType ?? (kind === 'package' ? 'premium_package' : 'free_mode_reward');
    const eligible = source.eligible === true;
    const disabled = isSourceButtonDisabled(ready, { kind, eligible, frozen, creating: mutations.create.isPending, hasFeeToken: !!feeTokenId });
    return (
      <WithdrawalSourceCard
        key={`${kind}-${source.sourceId ?? index}`}
        title={kind === 'package' ? source.package?.nameSnapshot ?? '' : 'Free Mode Reward'}
        description={kind === 'package' ? 'Available package reward' : 'Available free reward'}
        eligible={eligible}
        disabled={disabled}
        withdrawalFeeEnabled={ready.feeDue}
        withdrawalFeeUsdt={eligibility.data?.withdrawalFeeUsdt ?? '0'}
        onCreate={() =>
          mutations.create.mutate({
            sourceType,
            sourceId: source.sourceId ?? '',
            twoFactorCode: code,
            paymentTokenId: ready.feeDue ? feeTokenId : undefined,
          })
        }
      />
    );
  };
  const packageSources = eligibility.data?.packageSources ?? [];
  const freeSources = eligibility.data?.freeRewardSources ?? [];

  // The fee intent is paid through the payment dialog; until it closes, the lists stay as they are.
  const clearFeeIntent = () => {
    setFeeIntent(null);
    for (const queryKey of [sharedKeys.withdrawals(), sharedKeys.withdrawalEligibility(), sharedKeys.paymentIntents()]) {
      void queryClient.invalidateQueries({ queryKey });
    }
  };
  return (
    <div className="withdrawals-screen">
      {feeIntent && <PaymentDialog intent={feeIntent} onClear={clearFeeIntent} />}
      <ConnectedWalletCard />
      {frozen && (
        <div className="withdrawals-frozen" role="status">
          {FROZEN_WITHDRAWALS_TEXT}
        </div>
      )}
      <div className="withdrawals-grid">
        <AddressCard
          wallet={wallet}
          offered={offered}
          addressText={addressText}
          onAddressText={setAddressText}
          networkKey={networkKey}
          onNetworkKey={setSelectedKey}
          mutations={mutations}
        />
        <EligibilityCard
          eligibility={eligibility}
          ready={ready}
          networkName={walletNetworkName(walletData, offered)}
          feeMethod={feeMethod}
          methodsLoading={methods.isPending}
          code={code}
          onCode={setCode}
          onOpenProfile={onOpenProfile}
          mutations={mutations}
        />
        <SectionCard title="Eligible Withdrawal Sources">
          {eligibility.isPending ? (
            <MutedText>Loading withdrawal sources...</MutedText>
          ) : packageSources.length + freeSources.length === 0 ? (
            <MutedText>No eligible withdrawal sources yet.</MutedText>
          ) : (
            <div className="withdrawal-sources">
              {packageSources.map((source, index) => sourceCard(source, 'package', index))}
              {freeSources.map((source, index) => sourceCard(source, 'free', index))}
            </div>
          )}
        </SectionCard>
        <RecentWithdrawalsCard withdrawals={withdrawals} />
      </div>
    </div>
  );
}
