// The chains wallets may pay on and how the application presents itself to a
// wallet. Pure builders, so test builds can point a chain at a local node.
import { arbitrum, avalanche, base, bsc, mainnet, optimism, polygon } from 'viem/chains';
import type { Chain } from 'viem';

/** In this order; the first is the default network. No test network. */
export const standardNetworks = [bsc, mainnet, polygon, arbitrum, optimism, base, avalanche] as const;

export type WalletNetworks = readonly [Chain, ...Chain[]];

/** The standard chains, with a chain's RPC endpoint replaced where the build names one. */
export function buildNetworks(rpcOverrides: Record<string, string>): WalletNetworks {
  return standardNetworks.map((chain) => {
    const url = rpcOverrides[String(chain.id)];
    if (!url) return chain;
    return { ...chain, rpcUrls: { ...chain.rpcUrls, default: { http: [url] } } };
  }) as unknown as WalletNetworks;
}

/** The origin the service's web app is served from when the build setting is empty. */
export const DEFAULT_WEB_APP_ORIGIN = 'https://app.ravelbloom.example';

export interface WalletKitMetadata {
  name: string;
  description: string;
  url: string;
  icons: string[];
}

export function buildWalletKitMetadata(webAppOrigin: string): WalletKitMetadata {
  const origin = webAppOrigin.replace(/\/+$/, '') || DEFAULT_WEB_APP_ORIGIN;
  return { name: 'Ravelbloom', description: 'Ravelbloom app', url: origin, icons: [`${origin}/favicon.ico`] };
}
