// Our own connect dialog: the browser wallets announced through EIP-6963 and a
// remote wallet paired over WalletConnect by QR code or pairing link.
import { Copy, Smartphone, Wallet, X } from 'lucide-react';
import { useEffect, useId, useRef, useState } from 'react';
import { useAccount, useConnect, useConnectors, type Connector } from 'wagmi';
import { failureText } from '../shell/errors/failureText';
import { closeConnectDialog } from './connectDialogStore';
import { QrCode } from './QrCode';
import { useDialogFocus } from '../shell/widgets/useDialogFocus';
import { walletFailure } from './walletFailure';
import './payments.css';

export const REMOTE_WALLET_LABEL = 'Remote wallet (WalletConnect)';

function isRemote(connector: Connector) {
  return connector.type === 'walletConnect';
}

/** The pairing link the remote connector announces while it waits for a wallet. */
function usePairingUri(connector: Connector | undefined): string | null {
  const [uri, setUri] = useState<string | null>(null);
  useEffect(() => {
    if (!connector) return undefined;
    const onMessage = ({ type, data }: { type: string; data?: unknown }) => {
      if (type === 'display_uri' && typeof data === 'string') setUri(data);
    };
    connector.emitter.on('message', onMessage);
    return () => {
      connector.emitter.off('message', onMessage);
      setUri(null);
    };
  }, [connector]);
  return uri;
}

function PairingPanel({ uri }: { uri: string | null }) {
  const fieldId = useId();
  const [copied, setCopied] = useState(false);
  if (!uri) {
    return (
      <p className="muted-text" role="status">
        Preparing the pairing code...
      </p>
    );
  }
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(uri);
      setCopied(true);
    } catch {
      setCopied(false);
    }
  };
  return (
    <div className="pairing">
      <p className="muted-text">Scan this code with your wallet app, or copy the pairing link into it.</p>
      <QrCode value={uri} label="QR code for pairing a remote wallet" />
      <label className="pairing__label" htmlFor={fieldId}>
        Pairing link
      </label>
      <div className="pairing__row">
        <input id={fieldId} className="pairing__field" readOnly value={uri} onFocus={(event) => event.currentTarget.select()} />
        <button type="button" className="icon-button" aria-label="Copy pairing link" onClick={() => void copy()}>
          <Copy size={16} aria-hidden />
        </button>
      </div>
      {copied && (
        <p className="muted-text" role="status">
          Pairing link copied.
        </p>
      )}
    </div>
  );
}

function ConnectorButton({ connector, pending, disabled, onPick }: { connector: Connector; pending: boolean; disabled: boolean; onPick(): void }) {
  const remote = isRemote(connector);
  const Icon = remote ? Smartphone : Wallet;
  return (
    <li>
      <button type="button" className="button button--secondary connect-option" disabled={disabled} onClick={onPick} aria-busy={pending}>
        {connector.icon && !remote ? <img src={connector.icon} alt="" width={20} height={20} /> : <Icon size={18} aria-hidden />}
        <span>{remote ? REMOTE_WALLET_LABEL : connector.name}</span>
        {pending && <span className="connect-option__state">Connecting...</span>}
      </button>
    </li>
  );
}

export function ConnectDialog() {
  const connectors = useConnectors();
  const { isConnected } = useAccount();
  const { connectAsync, isPending } = useConnect();
  const [chosen, setChosen] = useState<Connector | null>(null);
  const [error, setError] = useState<string | null>(null);
  const dialogRef = useRef<HTMLDivElement>(null);
  const titleId = useId();
  useDialogFocus(dialogRef, closeConnectDialog);

  const browserWallets = connectors.filter((connector) => !isRemote(connector));
  const remote = connectors.find(isRemote);
  const pairingUri = usePairingUri(remote);

  useEffect(() => {
    if (isConnected) closeConnectDialog();
  }, [isConnected]);

  const pick = async (connector: Connector) => {
    setError(null);
    setChosen(connector);
    try {
      await connectAsync({ connector });
      closeConnectDialog();
    } catch (failure) {
      setChosen(null);
      setError(failureText(walletFailure(failure)));
    }
  };

  return (
    <div className="dialog-backdrop connect-dialog-backdrop">
      <div ref={dialogRef} className="dialog card connect-dialog" role="dialog" aria-modal="true" aria-labelledby={titleId} tabIndex={-1}>
        <button type="button" className="icon-button dialog__close" aria-label="Close wallet dialog" onClick={closeConnectDialog}>
          <X size={18} aria-hidden />
        </button>
        <h2 id={titleId} className="dialog__title">
          Connect Wallet
        </h2>
        <p className="dialog__message">Choose the wallet to pay from.</p>
        <h3 className="connect-dialog__group">Browser wallets</h3>
        {browserWallets.length === 0 ? (
          <p className="muted-text">No wallet found in this browser.</p>
        ) : (
          <ul className="connect-dialog__list">
            {browserWallets.map((connector) => (
              <ConnectorButton key={connector.uid} connector={connector} pending={isPending && chosen === connector} disabled={isPending} onPick={() => void pick(connector)} />
            ))}
          </ul>
        )}
        {remote && (
          <>
            <h3 className="connect-dialog__group">Phone wallets</h3>
            <ul className="connect-dialog__list">
              <ConnectorButton connector={remote} pending={isPending && chosen === remote} disabled={isPending} onPick={() => void pick(remote)} />
            </ul>
            {chosen === remote && <PairingPanel uri={pairingUri} />}
          </>
        )}
        {error && (
          <p className="error-notice" role="alert">
            {error}
          </p>
        )}
      </div>
    </div>
  );
}
