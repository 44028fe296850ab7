// The relay connector, started only when it is used. As the kit makes it, the
// connector loads and starts its relay client as soon as the configuration
// exists (and again on every reconnect), whether or not a remote wallet was
// ever paired: the client then keeps a heartbeat, relay reconnects and an
// in-memory log going, waking an idle window every few seconds. Here it starts
// on the first connect, or at once when the relay connector was the one used
// last, whose session the kit then restores.
import { createConnector, ProviderNotFoundError, type CreateConnectorFn, type Storage } from 'wagmi';
import { walletConnect } from 'wagmi/connectors';

/** Whether the relay connector was the one used last, so a session of it may be there to restore. */
export async function relayUsedLast(storage: Pick<Storage, 'getItem'> | null | undefined): Promise<boolean> {
  try {
    return (await storage?.getItem('recentConnectorId')) === walletConnect.type;
  } catch {
    return false;
  }
}

/** `relay` (the kit's relay connector) wrapped so that nothing starts it before it is used. */
export function startedOnUse(relay: CreateConnectorFn): CreateConnectorFn {
  return createConnector((config) => {
    const inner = relay(config);
    let started = false;
    const wanted = async () => {
      if (!started) started = await relayUsedLast(config.storage);
      return started;
    };
    // Methods run with `this` as the kit's finished connector, the way the kit calls them.
    return {
      ...inner,
      async setup() {
        if (await wanted()) await inner.setup?.call(this);
      },
      async connect(args) {
        started = true;
        return inner.connect.call(this, args) as never;
      },
      async getProvider(args) {
        if (!(await wanted())) throw new ProviderNotFoundError();
        return inner.getProvider.call(this, args);
      },
      async disconnect() {
        await inner.disconnect.call(this);
        // Nothing left to restore: the next start leaves the relay client off.
        if (await relayUsedLast(config.storage)) await config.storage?.removeItem('recentConnectorId');
      },
      async isAuthorized() {
        if (!(await wanted())) return false;
        return inner.isAuthorized.call(this);
      },
    };
  });
}

export function lazyWalletConnect(parameters: Parameters<typeof walletConnect>[0]): CreateConnectorFn {
  return startedOnUse(walletConnect(parameters));
}
