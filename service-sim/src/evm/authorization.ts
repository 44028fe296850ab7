// The text a wallet signs to bind itself to one payment intent (EIP-191 personal message),
// and the check of that signature against the wallet that claims it.
import { isAddress, verifyMessage, type Address, type Hex } from 'viem';

export interface AuthorizedIntent {
  id: string;
  expectedAmount: string;
  token?: { symbol?: string | null } | null;
  chainConfig?: { chainName?: string | null; chainKey?: string | null } | null;
  recipientWalletSnapshot: string;
  tokenContractSnapshot: string;
}

/** Ten lines joined by line feeds, no final line feed; the payer address as the wallet reported it. */
export function paymentAuthorizationText(intent: AuthorizedIntent, payerAddress: string): string {
  const symbol = intent.token?.symbol || 'USDT';
  const network = intent.chainConfig?.chainName || intent.chainConfig?.chainKey || 'unknown';
  return [
    'Ravelbloom (RVB) payment authorization',
    '',
    `Payment intent: ${intent.id}`,
    `Payer wallet: ${payerAddress}`,
    `Expected amount: ${intent.expectedAmount} ${symbol}`,
    `Network: ${network}`,
    `Recipient: ${intent.recipientWalletSnapshot}`,
    `Token contract: ${intent.tokenContractSnapshot}`,
    '',
    'I authorize this wallet to pay this Ravelbloom (RVB) payment intent.',
  ].join('\n');
}

/** True only when `signature` is the payer's EIP-191 signature of this intent's authorization text. */
export async function isAuthorizationSignedBy(intent: AuthorizedIntent, payerAddress: string, signature: string): Promise<boolean> {
  if (!isAddress(payerAddress, { strict: false })) return false;
  try {
    return await verifyMessage({
      address: payerAddress as Address,
      message: paymentAuthorizationText(intent, payerAddress),
      signature: signature as Hex,
    });
  } catch {
    // A malformed signature (bad recovery byte, off the curve) is a mismatch, not a server fault.
    return false;
  }
}
