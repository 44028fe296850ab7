import { describe, expect, it } from 'vitest';
import { buildNetworks, buildWalletKitMetadata } from './walletNetworks';

describe('wallet networks and metadata', () => {
  it('lists the seven chains in order, BNB Smart Chain first, with no test network', () => {
    const networks = buildNetworks({});
    expect(networks.map((chain) => [chain.id, chain.name])).toEqual([
      [56, 'BNB Smart Chain'],
      [1, 'Ethereum'],
      [137, 'Polygon'],
      [42161, 'Arbitrum One'],
      [10, 'OP Mainnet'],
      [8453, 'Base'],
      [43114, 'Avalanche'],
    ]);
    expect(networks.some((chain) => chain.testnet)).toBe(false);
  });

  it('replaces only the named chains\' RPC endpoint in a test build', () => {
    const standard = buildNetworks({});
    const local = buildNetworks({ 56: 'http://127.0.0.1:8545' });
    expect(local[0].rpcUrls.default.http).toEqual(['http://127.0.0.1:8545']);
    expect(local[0].blockExplorers).toEqual(standard[0].blockExplorers);
    expect(local[1]).toBe(standard[1]);
  });

  it.each([
    ['https://app.example.org', 'https://app.example.org'],
    ['https://app.example.org///', 'https://app.example.org'],
    ['', 'https://app.ravelbloom.example'],
    ['/', 'https://app.ravelbloom.example'],
  ])('describes the app from the origin %j', (setting, origin) => {
    expect(buildWalletKitMetadata(setting)).toEqual({
      name: 'Ravelbloom',
      description: 'Ravelbloom app',
      url: origin,
      icons: [`${origin}/favicon.ico`],
    });
  });
});
