// Build settings baked into the UI at build time: the very object the build loaded and checked
// (buildSettings.ts), so the UI's view of it cannot drift from the file's.
import type { BuildSettings } from '../buildSettings';

declare const __RVB_SETTINGS__: BuildSettings;

export const buildSettings: BuildSettings = __RVB_SETTINGS__;

/**
 * The service's API base URL. A base beginning with "/" (the browser build the
 * service stand-in serves) is taken relative to the document's own origin.
 */
export function resolveApiBaseUrl(base: string = buildSettings.apiBaseUrl, origin?: string): string {
  if (!base.startsWith('/')) return base.replace(/\/+$/, '');
  const from = origin ?? globalThis.location?.origin ?? 'http://localhost';
  return new URL(base, from).toString().replace(/\/+$/, '');
}
