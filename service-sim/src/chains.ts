// The chains and payment tokens the stand-in accepts payments on (public mainnet identifiers),
// replaced by the local test chains' node and token when those run.
import type { Sim } from './sim.js';
export interface Chain {
  chainId: number;
  chainKey: string;
  chainName: string;
  nativeCurrencyName: string;
  nativeCurrencySymbol: string;
  rpcUrl: string;
  blockExplorerUrl: string;
  recipientWallet: string;
}

export interface PaymentToken { id: string; symbol: string; decimals: number; chainKey: string; contractAddress: string }

export const CHAINS: Chain[] = [
  {
    chainId: 56,
    chainKey: 'bsc',
    chainName: 'BNB Smart Chain',
    nativeCurrencyName: 'BNB',
    nativeCurrencySymbol: 'BNB',
    rpcUrl: 'https://bsc-dataseed.bnbchain.org',
    blockExplorerUrl: 'https://bscscan.com',
    recipientWallet: '0x5f1c0a7e3b9d2c4e6a8b0d1f3e5c7a9b2d4f6e81',
  },
  {
    chainId: 1,
    chainKey: 'ethereum',
    chainName: 'Ethereum',
    nativeCurrencyName: 'Ether',
    nativeCurrencySymbol: 'ETH',
    rpcUrl: 'https://ethereum-rpc.publicnode.com',
    blockExplorerUrl: 'https://etherscan.io',
    recipientWallet: '0x5f1c0a7e3b9d2c4e6a8b0d1f3e5c7a9b2d4f6e81',
  },
  {
    chainId: 137,
    chainKey: 'polygon',
    chainName: 'Polygon',
    nativeCurrencyName: 'POL',
    nativeCurrencySymbol: 'POL',
    rpcUrl: 'https://polygon-rpc.com',
    blockExplorerUrl: 'https://polygonscan.com',
    recipientWallet: '0x5f1c0a7e3b9d2c4e6a8b0d1f3e5c7a9b2d4f6e81',
  },
];

export const PAYMENT_TOKENS: PaymentToken[] = [
  { id: 'tok_usdt_bsc', symbol: 'USDT', decimals: 18, chainKey: 'bsc', contractAddress: '0x55d398326f99059fF775485246999027B3197955' },
  { id: 'tok_usdt_eth', symbol: 'USDT', decimals: 6, chainKey: 'ethereum', contractAddress: '0xdAC17F958D2ee523a2206206994597C13D831ec7' },
];

export const chainByKey = (key: string | null | undefined) => CHAINS.find((c) => c.chainKey === key);
export const paymentTokenById = (id: string | null | undefined) => PAYMENT_TOKENS.find((t) => t.id === id);

function localChainOf(sim: Sim, chainId: number) {
  return sim.localChains?.chains.find((c) => c.chainId === chainId);
}

/** The chain as payments use it now: with the local node's RPC when the local chains run. */
export function effectiveChain(sim: Sim, key: string | null | undefined): Chain | undefined {
  const chain = chainByKey(key);
  const local = chain && localChainOf(sim, chain.chainId);
  return chain && local ? { ...chain, rpcUrl: local.rpcUrl } : chain;
}

/** The payment token as payments use it now: the local test token when the local chains run. */
export function effectivePaymentToken(sim: Sim, id: string | null | undefined): PaymentToken | undefined {
  const token = paymentTokenById(id);
  const chain = token && chainByKey(token.chainKey);
  const local = chain && localChainOf(sim, chain.chainId);
  return token && local ? { ...token, contractAddress: local.tokenAddress, decimals: local.tokenDecimals } : token;
}

export function paymentMethods(sim: Sim) {
  return PAYMENT_TOKENS.map(({ id }) => {
    const token = effectivePaymentToken(sim, id)!;
    const chain = chainByKey(token.chainKey)!;
    return {
      id: token.id,
      token: { id: token.id, symbol: token.symbol, decimals: token.decimals, contractAddress: token.contractAddress },
      chain: { chainKey: chain.chainKey, chainId: chain.chainId, chainName: chain.chainName },
    };
  });
}
