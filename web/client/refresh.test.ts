import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { ApiError } from './ApiError';
import { RavelbloomClient } from './RavelbloomClient';
import { MemoryTokenStore, MemoryUnlockStore } from './testing/memoryStores';
import { startScriptedServer, type RecordedRequest, type Reply, type ScriptedServer } from './testing/scriptedServer';

let server: ScriptedServer;
beforeAll(async () => {
  server = await startScriptedServer();
});
afterAll(() => server.close());
afterEach(() => {
  server.requests.length = 0;
});

const refreshes = () => server.requests.filter((r) => r.path === '/auth/refresh');

/** Answers 401 to anything but the current token, and `onRefresh` to the refresh exchange. */
function sessionService(current: string, onRefresh: (r: RecordedRequest) => Reply | Promise<Reply>) {
  server.handle((r) => {
    if (r.path === '/auth/refresh') return onRefresh(r);
    if (r.headers.authorization !== `Bearer ${current}`) return { status: 401, json: { message: 'jwt expired' } };
    return { json: { path: r.path, ok: true } };
  });
}

function client(tokens = new MemoryTokenStore('old', 'ref-1'), unlock = new MemoryUnlockStore('unl-1'), useRefreshCookie = false) {
  return {
    api: new RavelbloomClient({ baseUrl: server.baseUrl, tokenStore: tokens, appUnlockTokenStore: unlock, clientPlatform: 'web', useRefreshCookie }),
    tokens,
    unlock,
  };
}

describe('token refresh', () => {
  it('shares one refresh among many concurrent 401s and repeats each request once with the new token', async () => {
    const paths = Array.from({ length: 8 }, (_, i) => `/me/item/${i}`);
    // The exchange answers only after every first attempt has been answered 401.
    sessionService('new', async () => {
      await server.waitForRequests(paths.length + 1);
      return { delayMs: 50, json: { accessToken: 'new', refreshToken: 'ref-2' } };
    });
    const { api, tokens } = client();
    const results = await Promise.all(paths.map((p) => api.request<{ path: string }>(p)));

    expect(results.map((r) => r.path)).toEqual(paths);
    expect(refreshes()).toHaveLength(1);
    for (const p of paths) {
      const sent = server.requests.filter((r) => r.path === p).map((r) => r.headers.authorization);
      expect(sent).toEqual(['Bearer old', 'Bearer new']);
    }
    expect(tokens).toMatchObject({ accessToken: 'new', refreshToken: 'ref-2' });

    // Once settled, the next 401 starts a fresh exchange.
    tokens.accessToken = 'stale';
    sessionService('newer', () => ({ json: { accessToken: 'newer', refreshToken: 'ref-3' } }));
    await api.request('/me/again');
    expect(refreshes()).toHaveLength(2);
    expect(refreshes()[1].body).toBe('{"refreshToken":"ref-2"}');
  });

  it('sends the refresh exchange with its own headers and body only', async () => {
    sessionService('new', () => ({ json: { accessToken: 'new', refreshToken: 'ref-2' } }));
    const { api } = client();
    await api.request('/me/x', { headers: { 'X-Extra': '1' } });
    const [refresh] = refreshes();
    expect(refresh.method).toBe('POST');
    expect(refresh.body).toBe('{"refreshToken":"ref-1"}');
    expect(refresh.headers).toMatchObject({ accept: 'application/json', 'content-type': 'application/json' });
    for (const name of ['authorization', 'x-app-unlock-token', 'x-client-platform', 'x-extra']) {
      expect(refresh.headers).not.toHaveProperty(name);
    }
  });

  it('refreshes in cookie mode without an access token and sends {}', async () => {
    sessionService('new', () => ({ json: { accessToken: 'new' } }));
    const tokens = new MemoryTokenStore(null, null);
    const { api } = client(tokens, new MemoryUnlockStore(), true);
    await expect(api.request('/me/x')).resolves.toMatchObject({ ok: true });
    expect(refreshes()[0].body).toBe('{}');
    expect(server.requests[0].headers).not.toHaveProperty('authorization');
    expect(tokens).toMatchObject({ accessToken: 'new', refreshToken: null });
  });

  it('clears both stores when the refresh is answered 401 and fails the request with the expiry message', async () => {
    sessionService('new', () => ({ status: 401, json: { message: 'refresh token revoked' } }));
    const { api, tokens, unlock } = client();
    const results = await Promise.allSettled([api.request('/me/a'), api.request('/me/b')]);
    for (const r of results) {
      expect(r.status).toBe('rejected');
      const error = (r as PromiseRejectedResult).reason as ApiError;
      expect(error).toBeInstanceOf(ApiError);
      expect(error.status).toBe(401);
      expect(error.message).toBe('Your session has expired. Please log in again.');
    }
    expect(refreshes()).toHaveLength(1);
    expect(tokens.accessToken).toBeNull();
    expect(tokens.refreshToken).toBeNull();
    expect(unlock.token).toBeNull();
    expect(server.requests.filter((r) => r.path !== '/auth/refresh')).toHaveLength(2);
  });

  it.each<[string, Reply, boolean]>([
    ['a banned 403', { status: 403, json: { code: 'account_banned' } }, true],
    ['a 500', { status: 500, json: {} }, false],
    ['a 2xx without an access token', { json: { accessToken: '' } }, false],
    ['a 2xx without a refresh token in body mode', { json: { accessToken: 'new' } }, false],
    ['a 2xx that is not an object', { text: 'ok' }, false],
  ])('on %s, clears the stores: %s', async (_label, reply, cleared) => {
    sessionService('new', () => reply);
    const { api, tokens, unlock } = client();
    await expect(api.request('/me/x')).rejects.toBeInstanceOf(ApiError);
    expect(tokens.accessToken === null).toBe(cleared);
    expect(unlock.token === null).toBe(cleared);
    expect(tokens.calls).not.toContain('setTokens');
  });

  it('raises an unusable refresh answer as an expired session', async () => {
    sessionService('new', () => ({ json: { accessToken: 'new', refreshToken: null } }));
    const { api } = client();
    const error = (await api.refreshSession().catch((e: unknown) => e)) as ApiError;
    expect(error.status).toBe(401);
    expect(error.message).toBe('Your session has expired. Please log in again.');
    // The refused answer still holds a live access token: it never travels with the error.
    expect(error.payload).toEqual({ accessToken: '[hidden]', refreshToken: null });
    expect(JSON.stringify(error)).not.toContain('new');
  });

  it('repeats only once: a second 401 is raised without another refresh', async () => {
    sessionService('never-accepted', () => ({ json: { accessToken: 'new', refreshToken: 'ref-2' } }));
    const { api } = client();
    await expect(api.request('/me/x')).rejects.toThrow('Your session has expired. Please log in again.');
    expect(refreshes()).toHaveLength(1);
    expect(server.requests.filter((r) => r.path === '/me/x')).toHaveLength(2);
  });

  it.each([
    ['without a token store', { auth: true }, false],
    ['on a public request', { auth: false }, true],
    ['with retryOnUnauthorized false', { retryOnUnauthorized: false }, true],
  ])('does not refresh %s', async (_label, options, withStore) => {
    sessionService('new', () => ({ json: { accessToken: 'new', refreshToken: 'r' } }));
    const api = withStore ? client().api : new RavelbloomClient({ baseUrl: server.baseUrl });
    await expect(api.request('/me/x', options)).rejects.toMatchObject({ status: 401 });
    expect(refreshes()).toHaveLength(0);
  });

  it('refreshSession returns the new pair, and fails without a store', async () => {
    sessionService('new', () => ({ json: { accessToken: 'new', refreshToken: 'ref-2' } }));
    const { api } = client();
    await expect(api.refreshSession()).resolves.toEqual({
      message: 'Token refreshed successfully.',
      accessToken: 'new',
      refreshToken: 'ref-2',
    });
    const bare = new RavelbloomClient({ baseUrl: server.baseUrl });
    await expect(bare.refreshSession()).rejects.toMatchObject({ status: 401, message: 'Your session has expired. Please log in again.' });
  });
});
