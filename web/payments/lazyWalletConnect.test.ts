import { describe, expect, it, vi } from 'vitest';
import { createConfig, createConnector, createStorage, http } from 'wagmi';
import { bsc } from 'wagmi/chains';
import { relayUsedLast, startedOnUse } from './lazyWalletConnect';

const KEY = 'test-wallet';

/** A stand-in for the kit's relay connector that counts how often its client is started. */
function fakeRelay(session: { authorized: boolean }) {
  const started = vi.fn();
  let provider: object | undefined;
  const relay = createConnector(() => ({
    id: 'walletConnect',
    name: 'WalletConnect',
    type: 'walletConnect',
    async setup() {
      await this.getProvider();
    },
    async getProvider() {
      if (!provider) {
        started();
        provider = {};
      }
      return provider;
    },
    async connect() {
      await this.getProvider();
      throw new Error('refused');
    },
    async disconnect() {
      await this.getProvider();
    },
    async isAuthorized() {
      await this.getProvider();
      return session.authorized;
    },
    async getAccounts() {
      return [];
    },
    async getChainId() {
      return 56;
    },
    onAccountsChanged() {},
    onChainChanged() {},
    onDisconnect() {},
  }));
  return { relay, started };
}

function makeConfig(entries: Record<string, string>, authorized = false) {
  const items = new Map(Object.entries(entries));
  const storage = createStorage({
    storage: { getItem: (key) => items.get(key) ?? null, setItem: (key, value) => void items.set(key, value), removeItem: (key) => void items.delete(key) },
    key: KEY,
  });
  const { relay, started } = fakeRelay({ authorized });
  const config = createConfig({
    chains: [bsc],
    transports: { [bsc.id]: http('http://127.0.0.1:1') },
    storage,
    ssr: true,
    multiInjectedProviderDiscovery: false,
    connectors: [startedOnUse(relay)],
  });
  return { storage, connector: config.connectors[0]!, started };
}

describe('relay connector started on use', () => {
  it.each([
    ['nothing stored', {}, false],
    ['an injected wallet used last', { [`${KEY}.recentConnectorId`]: '"injected"' }, false],
    ['the relay used last', { [`${KEY}.recentConnectorId`]: '"walletConnect"' }, true],
  ])('with %s, set-up and the reconnect checks start the relay client: %s', async (_name, entries, starts) => {
    const { connector, storage, started } = makeConfig(entries, true);
    expect(await relayUsedLast(storage)).toBe(starts);

    await connector.setup?.();
    const authorized = await connector.isAuthorized();
    const provider = await connector.getProvider().catch(() => null);

    expect(started).toHaveBeenCalledTimes(starts ? 1 : 0);
    expect(provider !== null).toBe(starts);
    expect(authorized).toBe(starts);
  });

  it('starts the relay client on the first connect, and forgets it at disconnect', async () => {
    const { connector, storage, started } = makeConfig({});
    await expect(connector.getProvider()).rejects.toThrow();
    expect(started).not.toHaveBeenCalled();

    await expect(connector.connect()).rejects.toThrow('refused');
    expect(started).toHaveBeenCalledTimes(1);
    await expect(connector.getProvider()).resolves.toBeTruthy();

    await storage.setItem('recentConnectorId', 'walletConnect');
    await connector.disconnect();
    expect(await relayUsedLast(storage)).toBe(false);
    // The client already running in this page stays usable.
    await expect(connector.getProvider()).resolves.toBeTruthy();
    expect(started).toHaveBeenCalledTimes(1);
  });

  it('reads a storage that fails as no relay used', async () => {
    expect(await relayUsedLast(null)).toBe(false);
    expect(await relayUsedLast({ getItem: async () => Promise.reject(new Error('damaged')) })).toBe(false);
  });
});
