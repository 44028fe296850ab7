// Card "Withdrawal Eligibility": what is ready and what is missing, the fee and how it is paid,
// and the authenticator code when the service asks for one.
import { useId } from 'react';
import type { UseQueryResult } from '@tanstack/react-query';
import type { WithdrawalEligibility } from '../client';
import { ErrorNotice, InfoTile, SectionCard, codeDigits } from '../shell';
import { missingProfileText, type PaymentMethod, type Readiness } from './rules';
import type { WithdrawalMutations } from './useWithdrawalMutations';

export interface EligibilityCardProps {
  eligibility: UseQueryResult<WithdrawalEligibility>;
  ready: Readiness;
  networkName: string;
  feeMethod: PaymentMethod | undefined;
  methodsLoading: boolean;
  code: string;
  onCode(value: string): void;
  onOpenProfile(): void;
  mutations: WithdrawalMutations;
}

function feeMethodText(method: PaymentMethod | undefined, loading: boolean): string {
  if (loading) return 'Loading fee payment method...';
  if (!method) return 'No fee payment method is currently available.';
  return `Fee payment: ${method.token.symbol ?? ''} on ${method.chain.chainName ?? ''}. Your withdrawal payout network remains unchanged.`;
}

export function EligibilityCard({ eligibility, ready, networkName, feeMethod, methodsLoading, code, onCode, onOpenProfile, mutations }: EligibilityCardProps) {
  const codeId = useId();
  const data = eligibility.data ?? {};
  return (
    <SectionCard title="Withdrawal Eligibility">
      <div className="withdrawal-tiles">
        <InfoTile label="Profile" value={ready.profileReady ? 'Complete' : 'Required'} />
        <InfoTile label="Withdrawal Address" value={ready.addressReady ? 'Ready' : 'Required'} />
        <InfoTile label="Withdrawal Network" value={ready.networkReady ? data.withdrawalWalletChainName || networkName : 'Required'} />
        <InfoTile label="2FA" value={data.twoFactorRequired ? 'Required' : 'Not Required'} />
        <InfoTile label="Package Sources" value={String(data.packageSources?.length ?? 0)} />
        <InfoTile label="Free Reward Sources" value={String(data.freeRewardSources?.length ?? 0)} />
      </div>
      {eligibility.isError && <ErrorNotice error={eligibility.error} onRetry={() => void eligibility.refetch()} />}
      {!ready.profileReady && (
        <div className="withdrawal-box">
          <h3 className="withdrawal-subheading">Complete your profile</h3>
          <p className="muted-text">{missingProfileText(data.missingProfileFields)}</p>
          <button type="button" className="button button--primary" onClick={onOpenProfile}>
            Complete Profile
          </button>
        </div>
      )}
      {ready.feeDue && (
        <div className="withdrawal-box">
          <p className="withdrawal-subheading">Withdrawal fee: {data.withdrawalFeeUsdt} USDT</p>
          <p className="muted-text">{feeMethodText(feeMethod, methodsLoading)}</p>
        </div>
      )}
      {data.twoFactorRequired && (
        <div className="withdrawal-field">
          <label className="withdrawal-label" htmlFor={codeId}>
            Google Authenticator code
          </label>
          <input
            id={codeId}
            className="text-input withdrawal-code"
            inputMode="numeric"
            autoComplete="one-time-code"
            placeholder="------"
            value={code}
            onChange={(event) => onCode(codeDigits(event.target.value))}
          />
        </div>
      )}
      {mutations.create.isError && <ErrorNotice error={mutations.create.error} />}
    </SectionCard>
  );
}
