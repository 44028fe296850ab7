import { resolve } from 'node:path';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { kitReplacement } from './walletKitBuild';
import nativeFetch from './payments/nativeFetch';
import { base32, base58, blake2b, decode, encode } from './payments/unusedChainCodecs';

const modules = '/work/web/node_modules';
const fetchStandIn = resolve(import.meta.dirname, 'payments/nativeFetch.ts');
const codecStandIn = resolve(import.meta.dirname, 'payments/unusedChainCodecs.ts');

afterEach(() => vi.unstubAllGlobals());

describe('wallet kit replacements', () => {
  it.each([
    ['cross-fetch', `${modules}/@walletconnect/jsonrpc-http-connection/dist/index.es.js`, fetchStandIn],
    ['@msgpack/msgpack', `${modules}/@walletconnect/utils/dist/index.js`, codecStandIn],
    ['blakejs', `${modules}/@walletconnect/utils/dist/index.js`, codecStandIn],
    ['@noble/hashes/blake2', `${modules}/@walletconnect/utils/dist/index.js`, codecStandIn],
    ['@scure/base', `${modules}/@walletconnect/utils/dist/index.js`, codecStandIn],
    ['@noble/hashes/blake2', 'C:\\web\\node_modules\\@walletconnect\\utils\\dist\\index.js', codecStandIn],
    // The same imports from anyone else keep the real package.
    ['cross-fetch', `${modules}/some-client/index.js`, undefined],
    ['@noble/hashes/blake2', `${modules}/ox/_esm/core/Hash.js`, undefined],
    ['@noble/hashes/blake2', `${modules}/@walletconnect/utils/node_modules/ox/_esm/core/Hash.js`, undefined],
    ['@noble/hashes/blake2', `${modules}/@walletconnect/utils-extra/index.js`, undefined],
    ['blakejs', resolve(import.meta.dirname, 'payments/walletConfig.ts'), undefined],
    ['blakejs', undefined, undefined],
    // Other imports of the connector's utilities are left alone.
    ['@noble/hashes/sha2', `${modules}/@walletconnect/utils/dist/index.js`, undefined],
  ])('%s imported from %s', (source, importer, expected) => {
    expect(kitReplacement(source, importer)).toBe(expected);
  });

  it("hands the connection the web view's own fetch", async () => {
    const fetch = vi.fn(async () => new Response('{"jsonrpc":"2.0","id":1,"result":"0x38"}'));
    vi.stubGlobal('fetch', fetch);
    const response = await nativeFetch('http://127.0.0.1:1/rpc', { method: 'POST', body: '{}' });
    expect(await response.json()).toEqual({ jsonrpc: '2.0', id: 1, result: '0x38' });
    expect(fetch).toHaveBeenCalledWith('http://127.0.0.1:1/rpc', { method: 'POST', body: '{}' });
  });

  it("refuses other chains' codecs with a clear error instead of a wrong id", () => {
    expect(() => decode()).toThrow('MessagePack is not part of this build: only EIP-155 wallets are used.');
    expect(() => encode()).toThrow(/MessagePack/);
    expect(() => blake2b()).toThrow(/BLAKE2b/);
    expect(() => base58.decode()).toThrow(/base58/);
    expect(() => base32.encode()).toThrow(/base32/);
  });
});
