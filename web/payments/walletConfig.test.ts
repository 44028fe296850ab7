// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';

describe('wallet configuration module', () => {
  it('exports the seven networks, the project id, the metadata and a cookie-kept configuration', async () => {
    const { networks, projectId, walletKitAdapter, walletKitConfig, walletKitMetadata } = await import('./walletConfig');
    expect(networks.map((chain) => chain.id)).toEqual([56, 1, 137, 42161, 10, 8453, 43114]);
    expect(projectId).toMatch(/^[0-9a-f]{32}$/);
    expect(walletKitMetadata).toEqual({
      name: 'Ravelbloom',
      description: 'Ravelbloom app',
      url: 'https://app.ravelbloom.example',
      icons: ['https://app.ravelbloom.example/favicon.ico'],
    });
    expect(walletKitAdapter.ssr).toBe(true);
    expect(walletKitConfig).toBe(walletKitAdapter.wagmiConfig);
    expect(walletKitConfig._internal.ssr).toBe(true);
    expect(walletKitConfig.chains.map((chain) => chain.id)).toEqual(networks.map((chain) => chain.id));
    expect(walletKitConfig.connectors.map((connector) => connector.type)).toContain('walletConnect');

    await walletKitConfig.storage?.setItem('recentConnectorId', 'walletConnect');
    expect(document.cookie).toContain('ravelbloom-web-wallet.recentConnectorId=');
  }, 60_000);
});
