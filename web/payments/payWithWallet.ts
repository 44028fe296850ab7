// One payment attempt once a wallet is connected: chain, authorization,
// transfer, report. Each step's failure ends the attempt; nothing is retried, and the
// wallet is asked to send the transfer once.
import type { Address, Hex } from 'viem';
import type { PaymentIntent } from '../client';
import { toTokenUnits, tokenDecimals } from './amount';
import { paymentAuthorizationText } from './authorization';
import { switchWalletChain, type ChainSwitchDeps } from './chainSwitch';
import { targetChainId, UNAVAILABLE_METHOD_MESSAGE } from './intentRules';
import { ChainSwitchFailure } from './walletFailure';
import { sendTokenTransfer } from './tokenTransfer';

export const PROGRESS = {
  switching: 'Switching network...',
  authorizing: 'Authorizing wallet...',
  waitingForWallet: 'Waiting for wallet confirmation...',
  submitting: 'Submitting transaction...',
  submitted: 'Payment submitted. Closing shortly and refreshing...',
} as const;

export const WALLET_NOT_READY_MESSAGE = 'Wallet connection is not ready. Reconnect your wallet and try again.';

export interface PaymentWallet extends Pick<ChainSwitchDeps, 'request'> {
  signMessage(args: { account: Address; message: string }): Promise<Hex>;
}

export interface PaymentAttempt {
  intent: PaymentIntent;
  address: Address;
  walletChainId: number | undefined;
  wallet: PaymentWallet | null | undefined;
  kitSwitchChain: ChainSwitchDeps['kitSwitchChain'];
  client: {
    authorizePaymentWallet(intentId: string, body: { senderWalletAddress: string; walletSignature: string }): Promise<unknown>;
    submitPaymentTx(intentId: string, body: { txHash: string }): Promise<unknown>;
  };
  onProgress(text: string): void;
  onWaitingForWallet(waiting: boolean): void;
}

/** Runs the attempt to the reported hash; the caller closes the dialog afterwards. */
export async function payWithWallet(attempt: PaymentAttempt): Promise<void> {
  const { intent, address, wallet, client, onProgress } = attempt;
  if (!wallet) throw new Error(WALLET_NOT_READY_MESSAGE);
  const chainId = targetChainId(intent);
  if (chainId === null) throw new Error(UNAVAILABLE_METHOD_MESSAGE);
  const intentId = intent.id ?? '';
  // A malformed amount can never be paid: refuse it before the wallet signs anything.
  const units = toTokenUnits(intent.expectedAmount ?? '', tokenDecimals(intent.token));

  if (attempt.walletChainId !== chainId) {
    onProgress(PROGRESS.switching);
    await switchWalletChain({ request: wallet.request, kitSwitchChain: attempt.kitSwitchChain }, intent, chainId).catch(
      (error: unknown) => {
        throw new ChainSwitchFailure(error);
      },
    );
  }

  onProgress(PROGRESS.authorizing);
  const message = paymentAuthorizationText(intent, address);
  const walletSignature = await wallet.signMessage({ account: address, message });
  await client.authorizePaymentWallet(intentId, { senderWalletAddress: address, walletSignature });

  onProgress(PROGRESS.waitingForWallet);
  attempt.onWaitingForWallet(true);
  const txHash = await sendTokenTransfer(wallet.request, {
    from: address,
    token: (intent.tokenContractSnapshot ?? '') as Address,
    recipient: (intent.recipientWalletSnapshot ?? '') as Address,
    units,
  });
  attempt.onWaitingForWallet(false);

  onProgress(PROGRESS.submitting);
  await client.submitPaymentTx(intentId, { txHash });
  onProgress(PROGRESS.submitted);
}
