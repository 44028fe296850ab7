// Bringing the wallet onto the intent's chain: ask it to switch, teach it the
// chain when it does not know it (4902), and fall back to the kit's own switch
// when the wallet answers anything else.
import type { PaymentIntent } from '../client';

export interface AddChainParameters {
  chainId: string;
  chainName: string;
  nativeCurrency: { name: string; symbol: string; decimals: number };
  rpcUrls: string[];
  blockExplorerUrls?: string[];
}

/** "0x" and the id in lower-case hexadecimal without leading zeros: 56 → "0x38". */
export function chainIdHex(chainId: number): string {
  return `0x${chainId.toString(16)}`;
}

/** Endpoints separated by runs of line feeds, commas and semicolons. */
export function splitRpcUrls(text: string): string[] {
  return text
    .split(/[\n,;]+/)
    .map((piece) => piece.trim())
    .filter((piece) => piece !== '');
}

type ChainIntent = Pick<PaymentIntent, 'chainConfig' | 'rpcUrlSnapshot'>;

export function addChainParameters(intent: ChainIntent, chainId: number): AddChainParameters {
  const chain = intent.chainConfig ?? {};
  const rpcText = intent.rpcUrlSnapshot || chain.rpcUrl || '';
  const parameters: AddChainParameters = {
    chainId: chainIdHex(chainId),
    chainName: chain.chainName || `EVM ${chainId}`,
    nativeCurrency: {
      name: chain.nativeCurrencyName || 'ETH',
      symbol: chain.nativeCurrencySymbol || 'ETH',
      decimals: chain.nativeCurrencyDecimals ?? 18,
    },
    rpcUrls: splitRpcUrls(rpcText),
  };
  if (chain.blockExplorerUrl) parameters.blockExplorerUrls = [chain.blockExplorerUrl];
  return parameters;
}

export interface ChainSwitchDeps {
  /** The wallet client's raw EIP-1193 request. */
  request(args: { method: string; params: unknown[] }): Promise<unknown>;
  /** The kit's own switch-chain operation. */
  kitSwitchChain(chainId: number): Promise<unknown>;
}

const UNKNOWN_CHAIN = 4902;

/**
 * Whether a failure carries an EIP-1193 code, looking through the wrappers a client
 * puts around the wallet's answer (`cause`) and the mobile wallets' `data.originalError`.
 */
export function hasWalletErrorCode(error: unknown, code: number): boolean {
  const seen = new Set<unknown>();
  const queue: unknown[] = [error];
  while (queue.length > 0) {
    const current = queue.shift();
    if (!current || typeof current !== 'object' || seen.has(current)) continue;
    seen.add(current);
    const value = current as { code?: unknown; cause?: unknown; data?: { originalError?: unknown } };
    if (value.code === code) return true;
    queue.push(value.cause, value.data?.originalError);
  }
  return false;
}

export async function switchWalletChain(deps: ChainSwitchDeps, intent: ChainIntent, chainId: number): Promise<void> {
  const switchRequest = { method: 'wallet_switchEthereumChain', params: [{ chainId: chainIdHex(chainId) }] };
  try {
    await deps.request(switchRequest);
    return;
  } catch (error) {
    if (!hasWalletErrorCode(error, UNKNOWN_CHAIN)) {
      await deps.kitSwitchChain(chainId);
      return;
    }
  }
  await deps.request({ method: 'wallet_addEthereumChain', params: [addChainParameters(intent, chainId)] });
  await deps.request(switchRequest);
}
