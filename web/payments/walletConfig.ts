// The wallet kit's configuration: wagmi over viem, EIP-6963 discovery of
// browser wallets plus remote wallets over WalletConnect v2. Loaded only with
// the wallet provider's chunk; the relay connector starts when it is first used.
import { createConfig, createStorage, http, type Config } from 'wagmi';
import { buildSettings } from '../client/settings';
import { walletKitStorageBackend } from './kitStorage';
import { lazyWalletConnect } from './lazyWalletConnect';
import { buildNetworks, buildWalletKitMetadata } from './walletNetworks';

export const networks = buildNetworks(buildSettings.chainRpcUrls);

export const projectId: string = buildSettings.walletProjectId;

export const walletKitMetadata = buildWalletKitMetadata(buildSettings.webAppOrigin);

/** Keeps the kit's connection state in the web view's cookies (local storage where the page has
 * none), so it survives a restart. */
export const walletKitStorage = createStorage({ storage: walletKitStorageBackend(), key: 'ravelbloom-web-wallet' });

function createWalletKitAdapter() {
  const transports = Object.fromEntries(networks.map((chain) => [chain.id, http(chain.rpcUrls.default.http[0])]));
  const wagmiConfig: Config = createConfig({
    chains: networks,
    transports,
    ssr: true,
    storage: walletKitStorage,
    multiInjectedProviderDiscovery: true,
    connectors: [
      lazyWalletConnect({
        projectId,
        metadata: walletKitMetadata,
        relayUrl: buildSettings.walletRelayUrl,
        showQrModal: false,
        // The relay client reports pairing and session events to its vendor by default.
        telemetryEnabled: false,
      }),
    ],
  });
  return { projectId, networks, ssr: true as const, storage: walletKitStorage, wagmiConfig };
}

export const walletKitAdapter = createWalletKitAdapter();

export const walletKitConfig: Config = walletKitAdapter.wagmiConfig;
