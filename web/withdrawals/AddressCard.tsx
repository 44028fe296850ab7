// Card "Withdrawal Address": the saved address and network, a pending change, and the form
// that sets the address, requests a change or moves the payout network.
import { useId } from 'react';
import type { UseQueryResult } from '@tanstack/react-query';
import type { WithdrawalWallet } from '../client';
import { ErrorNotice, SectionCard, SelectBox, formatDateTime, useAccountFrozen } from '../shell';
import { isSavedNetworkSelected, requestedNetworkName, walletNetworkName, type OfferedNetwork } from './rules';
import type { WithdrawalMutations } from './useWithdrawalMutations';

/** Shortest address text the button sends; the service checks the format. */
const MIN_ADDRESS_LENGTH = 8;

export interface AddressCardProps {
  wallet: UseQueryResult<WithdrawalWallet>;
  offered: OfferedNetwork[];
  addressText: string;
  onAddressText(value: string): void;
  networkKey: string;
  onNetworkKey(value: string): void;
  mutations: WithdrawalMutations;
}

export function AddressCard({ wallet, offered, addressText, onAddressText, networkKey, onNetworkKey, mutations }: AddressCardProps) {
  const frozen = useAccountFrozen();
  const addressId = useId();
  const networkId = useId();
  const { changeAddress, cancelChange, updateNetwork } = mutations;
  const data = wallet.data ?? {};
  const hasAddress = !!data.walletAddress;
  const pending = data.pendingRequest;
  const savedSelected = isSavedNetworkSelected(data.walletChainKey, networkKey);
  const submitDisabled = frozen || changeAddress.isPending || addressText.trim().length < MIN_ADDRESS_LENGTH || !networkKey || !!pending;
  const networkDisabled = frozen || updateNetwork.isPending || !networkKey || savedSelected;

  return (
    <SectionCard title="Withdrawal Address">
      <div className="withdrawal-address">
        <h3 className="withdrawal-subheading">{hasAddress ? 'Address Added' : 'No Address Added'}</h3>
        <p className="withdrawal-address__value">{hasAddress ? data.walletAddress : 'Add a withdrawal address to receive withdrawals.'}</p>
        <p className="muted-text">Network: {walletNetworkName(data, offered)}</p>
        <p className="muted-text">Network changes apply only to future withdrawals.</p>
      </div>
      {wallet.isError && <ErrorNotice error={wallet.error} onRetry={() => void wallet.refetch()} />}

      {pending && (
        <div className="withdrawal-box" role="group" aria-label="Pending address change">
          <h3 className="withdrawal-subheading">Pending address change</h3>
          <p className="withdrawal-address__value">{pending.requestedWalletAddress}</p>
          <p className="muted-text">Network: {requestedNetworkName(pending.requestedWalletChainKey, offered)}</p>
          <p className="muted-text">Available at: {formatDateTime(pending.availableAt)}</p>
          <button
            type="button"
            className="button button--secondary"
            disabled={frozen || cancelChange.isPending}
            onClick={() => pending.id && cancelChange.mutate(pending.id)}
          >
            {cancelChange.isPending ? 'Cancelling...' : 'Cancel Request'}
          </button>
        </div>
      )}

      <form
        className="withdrawal-form"
        onSubmit={(event) => {
          event.preventDefault();
          if (!submitDisabled) changeAddress.mutate({ walletAddress: addressText, chainKey: networkKey });
        }}
      >
        <div className="withdrawal-field">
          <label className="withdrawal-label" htmlFor={addressId}>
            {hasAddress ? 'Request new withdrawal address' : 'Withdrawal address'}
          </label>
          <input
            id={addressId}
            className="text-input"
            placeholder="0x..."
            autoComplete="off"
            spellCheck={false}
            value={addressText}
            onChange={(event) => onAddressText(event.target.value)}
          />
        </div>
        <div className="withdrawal-field">
          <label className="withdrawal-label" htmlFor={networkId}>
            Withdrawal network
          </label>
          <SelectBox>
            <select
              id={networkId}
              className="text-input"
              value={networkKey}
              disabled={frozen || offered.length === 0}
              onChange={(event) => onNetworkKey(event.target.value)}
            >
              {offered.map((network) => (
                <option key={network.chainKey} value={network.chainKey}>
                  {network.label}
                </option>
              ))}
            </select>
          </SelectBox>
        </div>
        {hasAddress && (
          <div className="withdrawal-network-update">
            <button type="button" className="button button--secondary" disabled={networkDisabled} onClick={() => updateNetwork.mutate(networkKey)}>
              {updateNetwork.isPending ? 'Updating Network...' : savedSelected ? 'Network Selected' : 'Update Withdrawal Network'}
            </button>
            <p className="muted-text">Existing withdrawal requests keep the network saved when they were created.</p>
          </div>
        )}
        <button type="submit" className="button button--primary withdrawal-form__submit" disabled={submitDisabled}>
          {changeAddress.isPending ? 'Submitting...' : hasAddress ? 'Request Address Change' : 'Set Withdrawal Address'}
        </button>
      </form>
      {changeAddress.isError && <ErrorNotice error={changeAddress.error} />}
      {cancelChange.isError && <ErrorNotice error={cancelChange.error} />}
      {updateNetwork.isError && <ErrorNotice error={updateNetwork.error} />}
    </SectionCard>
  );
}
