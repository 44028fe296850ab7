// The text the wallet signs to bind itself to one intent. The service rebuilds
// it from the intent and the address, so every byte matters.
import type { PaymentIntent } from '../client';
import { tokenSymbol } from './intentRules';

type AuthorizedIntent = Pick<PaymentIntent, 'id' | 'expectedAmount' | 'token' | 'chainConfig' | 'recipientWalletSnapshot' | 'tokenContractSnapshot'>;

export function paymentAuthorizationText(intent: AuthorizedIntent, payerAddress: string): string {
  const network = intent.chainConfig?.chainName || intent.chainConfig?.chainKey || 'unknown';
  return [
    'Ravelbloom (RVB) payment authorization',
    '',
    `Payment intent: ${intent.id ?? ''}`,
    `Payer wallet: ${payerAddress}`,
    `Expected amount: ${intent.expectedAmount ?? ''} ${tokenSymbol(intent)}`,
    `Network: ${network}`,
    `Recipient: ${intent.recipientWalletSnapshot ?? ''}`,
    `Token contract: ${intent.tokenContractSnapshot ?? ''}`,
    '',
    'I authorize this wallet to pay this Ravelbloom (RVB) payment intent.',
  ].join('\n');
}
