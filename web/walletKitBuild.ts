// What the build replaces inside the wallet kit's relay connector
// (WalletConnect), by importer and import: each replacement names the one
// package that imports it, so the same import from anywhere else (viem, the
// app) still gets the real package. Why each is safe is in its target.
// Some of its helpers are also taken as their own ES module builds.
import { resolve } from 'node:path';
import type { Plugin } from 'vite';

const payments = resolve(import.meta.dirname, 'payments');

export interface KitReplacement {
  /** The package whose files make the import. */
  importer: string;
  source: string;
  target: string;
}

export const kitReplacements: readonly KitReplacement[] = [
  { importer: '@walletconnect/jsonrpc-http-connection', source: 'cross-fetch', target: resolve(payments, 'nativeFetch.ts') },
  { importer: '@walletconnect/utils', source: '@msgpack/msgpack', target: resolve(payments, 'unusedChainCodecs.ts') },
  { importer: '@walletconnect/utils', source: 'blakejs', target: resolve(payments, 'unusedChainCodecs.ts') },
  { importer: '@walletconnect/utils', source: '@noble/hashes/blake2', target: resolve(payments, 'unusedChainCodecs.ts') },
  { importer: '@walletconnect/utils', source: '@scure/base', target: resolve(payments, 'unusedChainCodecs.ts') },
];

/** Small helpers of the relay connector that ship an ES module build but name only their
 * CommonJS one: the build takes the ES modules (same code), which need no tslib runtime or
 * CommonJS wrappers and can be tree-shaken. */
export const esModuleBuilds: readonly string[] = [
  '@walletconnect/time',
  '@walletconnect/environment',
  '@walletconnect/window-getters',
  '@walletconnect/window-metadata',
];

/** The replacement for `source` imported from the file `importer`, if any. The importer's
 * package is the one its innermost node_modules folder names. */
export function kitReplacement(source: string, importer: string | undefined): string | undefined {
  if (!importer) return undefined;
  const path = importer.replaceAll('\\', '/');
  const at = path.lastIndexOf('/node_modules/');
  if (at < 0) return undefined;
  const inPackage = path.slice(at + '/node_modules/'.length);
  return kitReplacements.find((entry) => entry.source === source && inPackage.startsWith(`${entry.importer}/`))?.target;
}

export function walletKitReplacements(): Plugin {
  return {
    name: 'rvb-wallet-kit-replacements',
    enforce: 'pre',
    async resolveId(source, importer) {
      if (esModuleBuilds.includes(source)) return this.resolve(`${source}/dist/esm/index.js`, importer, { skipSelf: true });
      return kitReplacement(source, importer);
    },
  };
}
