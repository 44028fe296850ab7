import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { ApiError } from './ApiError';
import { RavelbloomClient } from './RavelbloomClient';
import { MemoryTokenStore, MemoryUnlockStore } from './testing/memoryStores';
import { startScriptedServer, type Reply, type ScriptedServer } from './testing/scriptedServer';

let server: ScriptedServer;
beforeAll(async () => {
  server = await startScriptedServer();
});
afterAll(() => server.close());
afterEach(() => {
  server.requests.length = 0;
});

function setup(useRefreshCookie: boolean, access: string | null = null) {
  const tokens = new MemoryTokenStore(access, access ? 'ref-0' : null);
  const unlock = new MemoryUnlockStore(access ? 'unl-0' : null);
  const api = new RavelbloomClient({ baseUrl: server.baseUrl, tokenStore: tokens, appUnlockTokenStore: unlock, useRefreshCookie });
  return { api, tokens, unlock };
}

const SIGN_IN_FAILED = 'Sign-in could not be completed. Please try again.';

describe('sign-in', () => {
  it.each<[string, boolean, unknown, { accessToken: string | null; refreshToken: string | null } | 'rejected']>([
    ['cookie mode stores the access token', true, { accessToken: 'a', user: { id: 'u' } }, { accessToken: 'a', refreshToken: null }],
    ['body mode stores both tokens', false, { accessToken: 'a', refreshToken: 'r' }, { accessToken: 'a', refreshToken: 'r' }],
    ['a two-factor challenge stores nothing', false, { requiresTwoFactor: true, challengeId: 'c1' }, { accessToken: null, refreshToken: null }],
    ['body mode refuses a response without a refresh token', false, { accessToken: 'live-token', refreshToken: null }, 'rejected'],
    ['an empty access token is refused', true, { accessToken: '' }, 'rejected'],
    ['a null access token is refused', true, { accessToken: null }, 'rejected'],
  ])('%s', async (_label, useRefreshCookie, response, expected) => {
    server.handle(() => ({ json: response }));
    const { api, tokens } = setup(useRefreshCookie);
    const outcome = await api.login({ email: 'a@b.c', password: 'pw' }).catch((e: unknown) => e);

    const [sent] = server.requests;
    expect(sent.path).toBe('/auth/login');
    expect(sent.body).toBe(JSON.stringify({ email: 'a@b.c', password: 'pw', useRefreshCookie }));
    expect(sent.headers).not.toHaveProperty('authorization');
    if (expected === 'rejected') {
      expect(outcome).toBeInstanceOf(ApiError);
      expect(outcome).toMatchObject({ status: 500, message: SIGN_IN_FAILED });
      // Same shape as the answer, but a live token in it is hidden.
      expect(Object.keys((outcome as ApiError).payload as object)).toEqual(Object.keys(response as object));
      expect(JSON.stringify((outcome as ApiError).payload)).not.toContain('live-token');
      expect(tokens.calls).not.toContain('setTokens');
    } else {
      expect(outcome).toEqual(response);
      expect({ accessToken: tokens.accessToken, refreshToken: tokens.refreshToken }).toEqual(expected);
    }
  });

  it('completes the second factor and always validates its answer', async () => {
    server.handle(() => ({ json: { accessToken: 'a2', refreshToken: 'r2', user: {} } }));
    const { api, tokens } = setup(false);
    await api.completeTwoFactorLogin({ challengeId: 'c1', code: '123456' });
    expect(server.requests[0].path).toBe('/auth/login/2fa');
    expect(server.requests[0].body).toBe('{"challengeId":"c1","code":"123456","useRefreshCookie":false}');
    expect(tokens).toMatchObject({ accessToken: 'a2', refreshToken: 'r2' });

    server.handle(() => ({ json: { requiresTwoFactor: true, challengeId: 'c2' } }));
    await expect(api.completeTwoFactorLogin({ challengeId: 'c1', code: '1' })).rejects.toThrow(SIGN_IN_FAILED);
    expect(tokens.accessToken).toBe('a2');
  });

  it.each([
    ['a store that fails', new Error('Your session could not be saved on this computer: locked'), 200],
    ['a store that fails when the logout fails too', new Error('vault full'), 500],
  ])('logs the new session out at the service after %s, and reports the store failure', async (_label, failure, logoutStatus) => {
    server.handle((r) =>
      r.path === '/auth/login' ? { json: { accessToken: 'new-a', refreshToken: 'new-r', user: {} } } : { status: logoutStatus, json: {} },
    );
    const { api, tokens } = setup(false);
    tokens.setTokens = async () => {
      throw failure;
    };
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    await expect(api.login({ email: 'a@b.c', password: 'pw' })).rejects.toBe(failure);
    const logout = server.requests.find((r) => r.path === '/auth/logout');
    expect(logout?.method).toBe('POST');
    expect(logout?.headers.authorization).toBe('Bearer new-a');
    expect(warn).toHaveBeenCalledTimes(logoutStatus === 200 ? 0 : 1);
    warn.mockRestore();
  });

  it('maps a wrong password without refreshing', async () => {
    server.handle(() => ({ status: 401, json: { message: 'Invalid credentials' } }));
    const { api } = setup(true, 'acc');
    await expect(api.login({ email: 'a@b.c', password: 'x' })).rejects.toThrow('Invalid email or password.');
    expect(server.requests.map((r) => r.path)).toEqual(['/auth/login']);
  });
});

describe('sign-out', () => {
  it.each<[string, Reply, number | null]>([
    ['answered 200', { json: { message: 'bye' } }, null],
    ['answered 401', { status: 401, json: { message: 'jwt expired' } }, 401],
    ['answered 500', { status: 500, json: {} }, 500],
  ])('sends the bearer token, never refreshes and clears both stores when %s', async (_label, reply, status) => {
    server.handle((r) => (r.path === '/auth/refresh' ? { json: { accessToken: 'n', refreshToken: 'n' } } : reply));
    const { api, tokens, unlock } = setup(false, 'acc');
    const outcome = await api.logout().catch((e: unknown) => e);
    expect(server.requests.map((r) => r.path)).toEqual(['/auth/logout']);
    expect(server.requests[0].headers.authorization).toBe('Bearer acc');
    expect(server.requests[0].headers['x-app-unlock-token']).toBe('unl-0');
    expect(server.requests[0].body).toBe('{}');
    if (status === null) expect(outcome).toEqual({ message: 'bye' });
    else expect(outcome).toMatchObject({ status });
    expect(tokens.accessToken).toBeNull();
    expect(unlock.token).toBeNull();
  });

  it('clears both stores when the service cannot be reached, and still reports it', async () => {
    const gone = await startScriptedServer();
    await gone.close();
    const tokens = new MemoryTokenStore('acc', 'ref');
    const unlock = new MemoryUnlockStore('unl');
    const api = new RavelbloomClient({ baseUrl: gone.baseUrl, tokenStore: tokens, appUnlockTokenStore: unlock });
    await expect(api.logout()).rejects.toMatchObject({ status: 0, code: 'network_unreachable' });
    expect(tokens.accessToken).toBeNull();
    expect(unlock.token).toBeNull();
  });
});

describe('unlock operations', () => {
  it.each<[string, (api: RavelbloomClient) => Promise<unknown>, string, string]>([
    ['passwordUnlock', (api) => api.passwordUnlock('pw'), '/me/app-lock/password-unlock', '{"password":"pw"}'],
    [
      'finishWebAuthnRegistration',
      (api) => api.finishWebAuthnRegistration({ response: { id: 'k' }, deviceName: 'Desk' }),
      '/me/app-lock/webauthn/registration/verify',
      '{"response":{"id":"k"},"deviceName":"Desk"}',
    ],
    [
      'finishWebAuthnAuthentication',
      (api) => api.finishWebAuthnAuthentication({ response: { id: 'k' } }),
      '/me/app-lock/webauthn/authentication/verify',
      '{"response":{"id":"k"}}',
    ],
  ])('%s stores the unlock token after success only', async (_label, call, path, body) => {
    const answer = { unlockToken: 'u-new', expiresAt: '2030-01-01T00:00:00.000Z' };
    server.handle(() => ({ json: answer }));
    const { api, unlock } = setup(true, 'acc');
    await expect(call(api)).resolves.toEqual(answer);
    expect(server.requests[0]).toMatchObject({ method: 'POST', path, body });
    expect(unlock).toMatchObject({ token: 'u-new', expiresAt: answer.expiresAt });

    server.handle(() => ({ status: 403, json: { code: 'recent_unlock_failed' } }));
    const other = setup(true, 'acc');
    await expect(call(other.api)).rejects.toThrow('Incorrect account password.');
    expect(other.unlock.calls).not.toContain('setUnlockToken');
  });
});
