// The one dialog through which every payment is made. It shows the intent as it
// was when opened and carries out one attempt per press of the pay button.
import { useQueryClient } from '@tanstack/react-query';
import { X } from 'lucide-react';
import { useCallback, useEffect, useId, useRef, useState } from 'react';
import { useAccount, useConnectorClient, useSwitchChain } from 'wagmi';
import { signMessage } from 'viem/actions';
import type { Client } from 'viem';
import type { PaymentIntent } from '../client';
import { useAccountFrozen } from '../shell/frozen';
import { failureText } from '../shell/errors/failureText';
import { useClient } from '../shell/services';
import { StatusPill } from '../shell/widgets/StatusPill';
import { closeAndRefresh } from './closeAndRefresh';
import { ConnectedWalletCard } from './ConnectedWalletCard';
import { openConnectDialog } from './connectDialogStore';
import { dialogFlags } from './dialogRules';
import { FROZEN_PAYMENT_MESSAGE, requiredNetworkName, targetChainId, tokenSymbol, UNAVAILABLE_METHOD_MESSAGE } from './intentRules';
import { payWithWallet, type PaymentWallet } from './payWithWallet';
import { useDialogFocus } from '../shell/widgets/useDialogFocus';
import { walletFailure } from './walletFailure';
import './payments.css';

export const CONFIRMED_CLOSE_MS = 3000;

export interface PaymentDialogProps {
  intent: PaymentIntent;
  onClear(): void;
}


/** The connected wallet's calls as a payment uses them; the chain is the wallet's current one.
 * viem's actions are called on their own, not through a wallet client, whose every other
 * action would come into the build with it. */
function paymentWallet(connectorClient: Client | undefined): PaymentWallet | null {
  if (!connectorClient) return null;
  return {
    // Each request reaches the wallet once: never retried by the client.
    request: (args) => connectorClient.request(args as never, { retryCount: 0 }),
    signMessage: ({ account, message }) => signMessage(connectorClient, { account, message }),
  };
}

function usePaymentAttempt(intent: PaymentIntent, onClear: () => void) {
  const client = useClient();
  const queryClient = useQueryClient();
  const { address, chainId, isConnected } = useAccount();
  const { data: connectorClient } = useConnectorClient();
  const { switchChainAsync, isPending: kitSwitching } = useSwitchChain();
  const [progress, setProgress] = useState<string | null>(null);
  const [waitingForWallet, setWaitingForWallet] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const frozen = useAccountFrozen();
  const walletConnected = isConnected && Boolean(address);
  const flags = dialogFlags({
    status: intent.status,
    submittedTxHash: intent.submittedTxHash,
    frozen,
    hasTargetChain: targetChainId(intent) !== null,
    kitSwitching,
    waitingForWallet,
    progress,
    walletConnected,
  });

  const pay = async () => {
    setFailure(null);
    if (frozen) {
      setFailure(FROZEN_PAYMENT_MESSAGE);
      return;
    }
    if (!flags.payEnabled) return;
    if (!walletConnected || !address) {
      void openConnectDialog({ view: 'Connect', namespace: 'eip155' });
      return;
    }
    try {
      await payWithWallet({
        intent,
        address,
        walletChainId: chainId,
        wallet: paymentWallet(connectorClient as Client | undefined),
        kitSwitchChain: (target) => switchChainAsync({ chainId: target }),
        client,
        onProgress: setProgress,
        onWaitingForWallet: setWaitingForWallet,
      });
      closeAndRefresh(queryClient, onClear);
    } catch (error) {
      setWaitingForWallet(false);
      setProgress(null);
      setFailure(failureText(walletFailure(error)));
    }
  };

  return { flags, progress, failure, pay, walletConnected };
}

export function PaymentDialog({ intent: openedIntent, onClear }: PaymentDialogProps) {
  // The intent as it was when the dialog opened; later answers do not change it.
  const [intent] = useState(openedIntent);
  const queryClient = useQueryClient();
  const { flags, progress, failure, pay, walletConnected } = usePaymentAttempt(intent, onClear);
  const dialogRef = useRef<HTMLDivElement>(null);
  const titleId = useId();
  const subtitleId = useId();
  useDialogFocus(dialogRef, onClear);

  const close = useCallback(() => closeAndRefresh(queryClient, onClear), [queryClient, onClear]);
  useEffect(() => {
    if (intent.status !== 'confirmed') return undefined;
    const timer = setTimeout(close, CONFIRMED_CLOSE_MS);
    return () => clearTimeout(timer);
  }, [intent.status, close]);

  const error = targetChainId(intent) === null ? UNAVAILABLE_METHOD_MESSAGE : failure;
  return (
    <div className="dialog-backdrop payment-dialog-backdrop">
      <div ref={dialogRef} className="dialog card payment-dialog" role="dialog" aria-modal="true" aria-labelledby={titleId} aria-describedby={subtitleId} tabIndex={-1}>
        <button type="button" className="icon-button dialog__close" aria-label="Close payment modal" onClick={onClear}>
          <X size={18} aria-hidden />
        </button>
        <h2 id={titleId} className="dialog__title">
          Payment
        </h2>
        <p id={subtitleId} className="dialog__message">
          Complete this payment or close it and continue later from Activity.
        </p>
        <div className="payment-dialog__amount-card">
          <div className="payment-dialog__amount-head">
            <p className="muted-label">Expected Amount</p>
            <StatusPill value={intent.status} />
          </div>
          <p className="payment-dialog__amount">
            {intent.expectedAmount} {tokenSymbol(intent)} ({requiredNetworkName(intent)})
          </p>
          {walletConnected ? (
            <ConnectedWalletCard disabled={flags.busy} />
          ) : (
            <div className="connected-wallet">
              <p className="connected-wallet__heading">Connected Wallet</p>
              <p className="muted-text">Not connected</p>
            </div>
          )}
        </div>
        {progress && (
          <p className="payment-dialog__progress" role="status">
            {progress}
          </p>
        )}
        {error && (
          <p className="error-notice" role="alert">
            {error}
          </p>
        )}
        <div className="dialog__actions">
          <button type="button" className="button button--primary" disabled={!flags.payEnabled} onClick={() => void pay()}>
            {flags.label}
          </button>
          <button type="button" className="button button--secondary" onClick={close}>
            Close
          </button>
        </div>
      </div>
    </div>
  );
}
