// Wallets answer failures as EIP-1193 error objects, often not Error instances
// and often wrapped; turn them into errors whose message failureText understands.
// The wallet library's own errors carry its multi-line wording ("Details: …",
// "Version: viem@…"), which never reaches the user: they read as what failed.
import { BaseError, InsufficientFundsError } from 'viem';
import { PAYMENT_FALLBACK, WALLET_NETWORK_FAILURE } from '../shell/errors/failureText';
import { hasWalletErrorCode } from './chainSwitch';

const USER_REJECTED = 4001;

/** A failure while bringing the wallet onto the payment's chain. */
export class ChainSwitchFailure extends Error {
  constructor(cause: unknown) {
    super('The wallet could not switch to the payment network.', { cause });
    this.name = 'ChainSwitchFailure';
  }
}

export function walletFailure(error: unknown): unknown {
  if (hasWalletErrorCode(error, USER_REJECTED)) return new Error('User rejected the request.');
  if (error instanceof ChainSwitchFailure) {
    const inner = walletFailure(error.cause);
    return inner instanceof Error && !(error.cause instanceof BaseError) ? inner : new Error(WALLET_NETWORK_FAILURE);
  }
  if (error instanceof BaseError) {
    const short = /insufficient funds/i.test(error.message) || error.walk((e) => e instanceof InsufficientFundsError);
    return short ? new Error('insufficient funds') : new Error(PAYMENT_FALLBACK);
  }
  if (error instanceof Error) return error;
  const message = (error as { message?: unknown } | null)?.message;
  return typeof message === 'string' && message !== '' ? new Error(message) : error;
}
