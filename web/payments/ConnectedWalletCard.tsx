// The connected wallet's address with a disconnect button; nothing while no
// wallet is connected.
import { useId, useState } from 'react';
import { useAccount, useDisconnect } from 'wagmi';
import { failureText } from '../shell/errors/failureText';
import './payments.css';

export function ConnectedWalletCard({ disabled = false }: { disabled?: boolean }) {
  const { address, isConnected } = useAccount();
  const { disconnectAsync, isPending } = useDisconnect();
  const [error, setError] = useState<string | null>(null);
  const headingId = useId();
  if (!isConnected || !address) return null;

  const disconnect = async () => {
    setError(null);
    try {
      await disconnectAsync();
    } catch (failure) {
      setError(failureText(failure, 'Could not disconnect wallet.'));
    }
  };

  return (
    <section className="connected-wallet" aria-labelledby={headingId}>
      <div className="connected-wallet__row">
        <div className="connected-wallet__text">
          <h3 id={headingId} className="connected-wallet__heading">
            Connected Wallet
          </h3>
          <p className="connected-wallet__address">{address}</p>
        </div>
        <button type="button" className="button button--secondary" disabled={disabled || isPending} onClick={disconnect}>
          {isPending ? 'Disconnecting...' : 'Disconnect'}
        </button>
      </div>
      {error && (
        <p className="error-notice" role="alert">
          {error}
        </p>
      )}
    </section>
  );
}
