// Build-time settings shared by the host and the UI. The UI build reads the
// repository's build-settings.json; RVB_* environment variables override single
// entries (test and demo builds point the API at the local service stand-in,
// the wallet relay and the chains' RPC endpoints at local ones).
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

export interface BuildSettings {
  productName: string;
  version: string;
  apiBaseUrl: string;
  publicWebsite: string;
  webAppOrigin: string;
  appIdentifier: string;
  /** The wallet relay's project identifier: 32 hexadecimal digits. */
  walletProjectId: string;
  /** The WalletConnect relay's WebSocket URL. */
  walletRelayUrl: string;
  /** Chain id → RPC URL replacing that chain's public endpoint; empty in release builds. */
  chainRpcUrls: Record<string, string>;
  scriptNoncePlaceholder: string;
  styleNoncePlaceholder: string;
}

type TextSetting = Exclude<keyof BuildSettings, 'chainRpcUrls'>;

const overrides: Record<string, TextSetting> = {
  RVB_API_BASE_URL: 'apiBaseUrl',
  RVB_PUBLIC_WEBSITE: 'publicWebsite',
  RVB_WEB_APP_ORIGIN: 'webAppOrigin',
  RVB_APP_IDENTIFIER: 'appIdentifier',
  RVB_WALLET_PROJECT_ID: 'walletProjectId',
  RVB_WALLET_RELAY_URL: 'walletRelayUrl',
};

/** RVB_CHAIN_RPC_URLS: a JSON object such as {"56":"http://127.0.0.1:8545"}. */
function parseChainRpcUrls(value: unknown, where: string): Record<string, string> {
  const parsed = typeof value === 'string' ? (JSON.parse(value) as unknown) : value;
  if (parsed === undefined || parsed === null) return {};
  if (typeof parsed !== 'object' || Array.isArray(parsed)) throw new Error(`${where}: chainRpcUrls must be an object`);
  const out: Record<string, string> = {};
  for (const [chainId, url] of Object.entries(parsed)) {
    if (!/^[1-9][0-9]*$/.test(chainId)) throw new Error(`${where}: chainRpcUrls key "${chainId}" is no chain id`);
    if (typeof url !== 'string' || !/^https?:\/\//.test(url)) throw new Error(`${where}: chainRpcUrls["${chainId}"] must be an http(s) URL`);
    out[chainId] = url;
  }
  return out;
}

export function checkBuildSettings(settings: BuildSettings): BuildSettings {
  if (!/^[0-9a-f]{32}$/i.test(settings.walletProjectId)) {
    throw new Error('build settings: walletProjectId must be 32 hexadecimal digits');
  }
  if (!/^wss?:\/\//.test(settings.walletRelayUrl)) throw new Error('build settings: walletRelayUrl must be a ws(s) URL');
  return settings;
}

export function loadBuildSettings(env: NodeJS.ProcessEnv = process.env): BuildSettings {
  const file = fileURLToPath(new URL('../build-settings.json', import.meta.url));
  const settings = JSON.parse(readFileSync(file, 'utf8')) as BuildSettings;
  for (const [name, key] of Object.entries(overrides)) {
    const value = env[name];
    if (value) settings[key] = value;
  }
  settings.chainRpcUrls = env.RVB_CHAIN_RPC_URLS
    ? parseChainRpcUrls(env.RVB_CHAIN_RPC_URLS, 'RVB_CHAIN_RPC_URLS')
    : parseChainRpcUrls(settings.chainRpcUrls, 'build-settings.json');
  return checkBuildSettings(settings);
}
