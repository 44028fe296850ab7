// Build-time settings shared by the host and the UI. The UI build reads the
// repository's build-settings.json; RVB_* environment variables override single
// entries (test and demo builds point the API at the local service stand-in).
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

export interface BuildSettings {
  productName: string;
  version: string;
  apiBaseUrl: string;
  publicWebsite: string;
  webAppOrigin: string;
  appIdentifier: string;
  walletProjectId: string;
  scriptNoncePlaceholder: string;
  styleNoncePlaceholder: string;
}

const overrides: Record<string, keyof BuildSettings> = {
  RVB_API_BASE_URL: 'apiBaseUrl',
  RVB_PUBLIC_WEBSITE: 'publicWebsite',
  RVB_WEB_APP_ORIGIN: 'webAppOrigin',
  RVB_APP_IDENTIFIER: 'appIdentifier',
  RVB_WALLET_PROJECT_ID: 'walletProjectId',
};

export function loadBuildSettings(env: NodeJS.ProcessEnv = process.env): BuildSettings {
  const file = fileURLToPath(new URL('../build-settings.json', import.meta.url));
  const settings = JSON.parse(readFileSync(file, 'utf8')) as BuildSettings;
  for (const [name, key] of Object.entries(overrides)) {
    const value = env[name];
    if (value) settings[key] = value;
  }
  return settings;
}
