// Wallets answer failures as EIP-1193 error objects, often not Error instances
// and often wrapped; turn them into errors whose message errorText understands.
import { hasWalletErrorCode } from './chainSwitch';

const USER_REJECTED = 4001;

export function walletFailure(error: unknown): unknown {
  if (hasWalletErrorCode(error, USER_REJECTED)) return new Error('User rejected the request.');
  if (error instanceof Error) return error;
  const message = (error as { message?: unknown } | null)?.message;
  return typeof message === 'string' && message !== '' ? new Error(message) : error;
}
