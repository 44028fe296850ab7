import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { ApiError } from './ApiError';
import { RavelbloomClient } from './RavelbloomClient';
import { MemoryTokenStore, MemoryUnlockStore } from './testing/memoryStores';
import { startScriptedServer, type ScriptedServer } from './testing/scriptedServer';

let server: ScriptedServer;
beforeAll(async () => {
  server = await startScriptedServer();
});
afterAll(() => server.close());
afterEach(() => {
  server.requests.length = 0;
  server.handle(() => ({ json: {} }));
  vi.restoreAllMocks();
});

function signedIn(options: { unlock?: string | null; platform?: string } = {}) {
  const tokens = new MemoryTokenStore('acc-1', 'ref-1');
  const unlock = new MemoryUnlockStore(options.unlock ?? null);
  const client = new RavelbloomClient({
    baseUrl: server.baseUrl,
    tokenStore: tokens,
    appUnlockTokenStore: unlock,
    clientPlatform: options.platform,
  });
  return { client, tokens, unlock };
}

describe('request headers and body', () => {
  it('sends the headers in order, the caller replacing defaults, platform and tokens last', async () => {
    const { client } = signedIn({ unlock: 'unl-1', platform: 'web' });
    await client.request('/me/thing', {
      method: 'POST',
      body: { a: 1, skipped: undefined, kept: null },
      headers: { 'content-type': 'application/merge-patch+json', 'X-Extra': 'yes' },
    });
    const [sent] = server.requests;
    expect(sent.method).toBe('POST');
    expect(sent.path).toBe('/me/thing');
    expect(sent.body).toBe('{"a":1,"kept":null}');
    expect(sent.headers['content-type']).toBe('application/merge-patch+json');
    expect(sent.headers['authorization']).toBe('Bearer acc-1');
    expect(sent.headers['x-app-unlock-token']).toBe('unl-1');
    const ours = sent.headerOrder.filter((n) =>
      ['accept', 'content-type', 'x-extra', 'x-client-platform', 'authorization', 'x-app-unlock-token'].includes(n),
    );
    expect(ours).toEqual(['accept', 'content-type', 'x-extra', 'x-client-platform', 'authorization', 'x-app-unlock-token']);
  });

  it.each([
    ['GET without a body', undefined, undefined],
    ['POST with {}', {}, 'application/json'],
  ])('%s', async (_label, body, contentType) => {
    const { client } = signedIn();
    await client.request('/x', { method: body === undefined ? 'GET' : 'POST', body });
    const [sent] = server.requests;
    expect(sent.headers['content-type']).toBe(contentType);
    expect(sent.headers['accept']).toBe('application/json');
    expect(sent.body).toBe(body === undefined ? '' : '{}');
  });

  it('adds only what is there: no unlock token, no platform, no access token', async () => {
    const { client, tokens } = signedIn({ platform: '' });
    await client.request('/x');
    expect(server.requests[0].headers).toMatchObject({ authorization: 'Bearer acc-1' });
    expect(server.requests[0].headers).not.toHaveProperty('x-app-unlock-token');
    expect(server.requests[0].headers).not.toHaveProperty('x-client-platform');

    tokens.accessToken = null;
    await client.request('/x');
    expect(server.requests[1].headers).not.toHaveProperty('authorization');
  });

  it('sends no token on a public request and reads the stores together on an authenticated one', async () => {
    const { client, tokens, unlock } = signedIn({ unlock: 'unl-1' });
    await client.request('/public/x', { auth: false });
    expect(server.requests[0].headers).not.toHaveProperty('authorization');
    expect(server.requests[0].headers).not.toHaveProperty('x-app-unlock-token');
    expect(tokens.calls).toEqual([]);

    let pending = 0;
    let overlapped = false;
    const slow = <T>(value: T) => {
      pending += 1;
      overlapped ||= pending === 2;
      return new Promise<T>((r) => setTimeout(() => r(value), 20)).finally(() => (pending -= 1));
    };
    vi.spyOn(tokens, 'getAccessToken').mockImplementation(() => slow('acc-1'));
    vi.spyOn(unlock, 'getUnlockToken').mockImplementation(() => slow('unl-1'));
    await client.request('/x');
    expect(overlapped).toBe(true);
  });

  it('strips every trailing slash of the base URL and always includes cookies', async () => {
    const fetchSpy = vi.spyOn(globalThis, 'fetch');
    const client = new RavelbloomClient({ baseUrl: `${server.baseUrl}///` });
    expect(client.baseUrl).toBe(server.baseUrl);
    await client.request('/x');
    expect(server.requests[0].url).toBe('/x');
    expect(fetchSpy.mock.calls[0][1]).toMatchObject({ credentials: 'include' });
  });
});

describe('response bodies', () => {
  it.each([
    ['an empty body', { text: '' }, null],
    ['a JSON body', { json: { ok: true, n: [1] } }, { ok: true, n: [1] }],
    ['a body that is not JSON', { text: 'plain OK' }, 'plain OK'],
  ])('returns %s as parsed', async (_label, reply, expected) => {
    server.handle(() => ({ status: 200, ...reply }));
    const client = new RavelbloomClient({ baseUrl: server.baseUrl });
    expect(await client.request('/x', { auth: false })).toEqual(expected);
  });
});

describe('banned accounts', () => {
  it('clears both stores on a banned 403 of an authenticated request, then raises', async () => {
    const { client, tokens, unlock } = signedIn({ unlock: 'unl-1' });
    server.handle(() => ({ status: 403, json: { code: 'account_banned', message: 'banned' } }));
    const error = (await client.request('/me/x').catch((e: unknown) => e)) as ApiError;
    expect(error.status).toBe(403);
    expect(error.code).toBe('account_banned');
    expect(tokens.accessToken).toBeNull();
    expect(unlock.token).toBeNull();
  });

  it.each([
    ['a public request', { code: 'account_banned' }, { auth: false }],
    ['a 403 that is not a ban', { code: 'account_frozen' }, {}],
  ])('keeps the stores on %s', async (_label, json, options) => {
    const { client, tokens, unlock } = signedIn({ unlock: 'unl-1' });
    server.handle(() => ({ status: 403, json }));
    await expect(client.request('/x', options)).rejects.toBeInstanceOf(ApiError);
    expect(tokens.accessToken).toBe('acc-1');
    expect(unlock.token).toBe('unl-1');
  });

  it('recognises a ban by its message too', async () => {
    const { client, tokens } = signedIn();
    server.handle(() => ({ status: 403, json: { message: 'User is banned until further notice' } }));
    await expect(client.request('/x')).rejects.toThrow('This action is not available for your account.');
    expect(tokens.accessToken).toBeNull();
  });
});

describe('query strings', () => {
  it.each([
    [{ page: 1, pageSize: 30, type: '' }, '?page=1&pageSize=30'],
    [{}, ''],
    [{ a: null, b: undefined, c: '' }, ''],
    [{ zero: 0, no: false, text: 'a b&c/d' }, '?zero=0&no=false&text=a+b%26c%2Fd'],
  ])('%j → %s', (params, expected) => {
    expect(new RavelbloomClient({ baseUrl: server.baseUrl }).query(params)).toBe(expected);
  });
});
