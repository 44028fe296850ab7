// Build settings baked into the UI at build time (see build-settings.json).
export interface UiBuildSettings {
  productName: string;
  version: string;
  apiBaseUrl: string;
  publicWebsite: string;
  webAppOrigin: string;
  appIdentifier: string;
  walletProjectId: string;
  walletRelayUrl: string;
  /** Chain id → RPC URL overriding a chain's public endpoint (test builds only). */
  chainRpcUrls: Record<string, string>;
}

declare const __RVB_SETTINGS__: UiBuildSettings;

export const buildSettings: UiBuildSettings = __RVB_SETTINGS__;

/**
 * The service's API base URL. A base beginning with "/" (the browser build the
 * service stand-in serves) is taken relative to the document's own origin.
 */
export function resolveApiBaseUrl(base: string = buildSettings.apiBaseUrl, origin?: string): string {
  if (!base.startsWith('/')) return base.replace(/\/+$/, '');
  const from = origin ?? globalThis.location?.origin ?? 'http://localhost';
  return new URL(base, from).toString().replace(/\/+$/, '');
}
