// Error answers: statuses and codes the client maps, token rotation, account states, maintenance, unlock.
import assert from 'node:assert/strict';
import { beforeEach, test } from 'node:test';
import { DEMO_EMAIL, DEMO_PASSWORD, useSim } from './helpers.js';

const sim = useSim();

beforeEach(async () => {
  await sim.call('POST', '/__sim/reset', { body: {} });
});

const control = (path: string, body: unknown) => sim.call('POST', `/__sim${path}`, { body });

test('a refresh token works once: the second use is refused and ends the session', async () => {
  const { refreshToken } = await sim.login();
  const first = await sim.call('POST', '/auth/refresh', { body: { refreshToken } });
  assert.equal(first.status, 200);
  assert.ok(first.body.accessToken && first.body.refreshToken && first.body.refreshToken !== refreshToken);
  const replay = await sim.call('POST', '/auth/refresh', { body: { refreshToken } });
  assert.equal(replay.status, 401);
  assert.equal(typeof replay.body.message, 'string');
  // Reuse is taken as theft: the rotated token and its access token stop working too.
  assert.equal((await sim.call('POST', '/auth/refresh', { body: { refreshToken: first.body.refreshToken } })).status, 401);
  assert.equal((await sim.call('GET', '/me/profile', { token: first.body.accessToken })).status, 401);
});

test('browser sign-in keeps the refresh token in an HttpOnly cookie that rotates', async () => {
  const login = await sim.call('POST', '/auth/login', { body: { email: DEMO_EMAIL, password: DEMO_PASSWORD, useRefreshCookie: true } });
  assert.equal(login.status, 200);
  assert.equal(login.body.refreshToken, null);
  const cookie = login.headers.get('set-cookie') ?? '';
  assert.match(cookie, /^rvb_refresh=rt_[\w-]+; Path=\/api\/auth; HttpOnly; SameSite=Lax/);
  const jar = cookie.split(';')[0];
  const refreshed = await sim.call('POST', '/auth/refresh', { body: {}, headers: { Cookie: jar } });
  assert.equal(refreshed.status, 200);
  assert.equal(refreshed.body.refreshToken, null);
  assert.notEqual(refreshed.headers.get('set-cookie')?.split(';')[0], jar);
  const again = await sim.call('POST', '/auth/refresh', { body: {}, headers: { Cookie: jar } });
  assert.equal(again.status, 401);
  assert.match(again.headers.get('set-cookie') ?? '', /Max-Age=0/);
  assert.equal((await sim.call('POST', '/auth/refresh', { body: {} })).status, 401);
});

test('sign-in failures answer the statuses and codes the client maps', async () => {
  await sim.call('POST', '/auth/register', { body: { email: 'fresh@example.test', nickname: 'fresh', password: 'password-1', agreementAccepted: true, agreementVersionKey: 'user-agreement-2026-01' } });
  await control('/users', { email: 'banned@example.test', password: 'password-1' });
  await control('/users/status', { email: 'banned@example.test', status: 'banned' });
  const cases = [
    { email: DEMO_EMAIL, password: 'wrong-password', status: 401, code: 'invalid_credentials', message: /invalid credentials/i },
    { email: 'nobody@example.test', password: 'whatever-1', status: 401, code: 'invalid_credentials', message: /invalid credentials/i },
    { email: 'fresh@example.test', password: 'password-1', status: 403, code: 'email_not_verified', message: /email/i },
    { email: 'banned@example.test', password: 'password-1', status: 403, code: 'account_banned', message: /banned/i },
  ];
  for (const c of cases) {
    const result = await sim.call('POST', '/auth/login', { body: { email: c.email, password: c.password, useRefreshCookie: false } });
    assert.equal(result.status, c.status, c.email);
    assert.equal(result.body.code, c.code, c.email);
    assert.match(result.body.message, c.message);
  }
});

test('too many failed sign-ins lock the address with auth_login_attempts, even for the right password', async () => {
  for (let i = 0; i < 5; i++) {
    const wrong = await sim.call('POST', '/auth/login', { body: { email: DEMO_EMAIL, password: `wrong-${i}`, useRefreshCookie: false } });
    assert.equal(wrong.body.code, 'invalid_credentials');
  }
  const locked = await sim.call('POST', '/auth/login', { body: { email: DEMO_EMAIL, password: DEMO_PASSWORD, useRefreshCookie: false } });
  assert.equal(locked.status, 401);
  assert.equal(locked.body.code, 'auth_login_attempts');
  assert.ok(locked.body.message.length > 0);
  sim.advance(15 * 60_000 + 1000);
  assert.equal((await sim.call('POST', '/auth/login', { body: { email: DEMO_EMAIL, password: DEMO_PASSWORD, useRefreshCookie: false } })).status, 200);
});

test('wrong two-factor codes end the challenge with auth_2fa_attempts', async () => {
  await control('/users', { email: 'two@example.test', password: 'password-2', twoFactor: true });
  const login = await sim.call('POST', '/auth/login', { body: { email: 'two@example.test', password: 'password-2', useRefreshCookie: false } });
  assert.equal(login.body.requiresTwoFactor, true);
  const { code } = (await sim.call('GET', '/__sim/users/totp?email=two@example.test')).body;
  const wrongCode = code === '000000' ? '111111' : '000000';
  for (let i = 0; i < 4; i++) {
    const wrong = await sim.call('POST', '/auth/login/2fa', { body: { challengeId: login.body.challengeId, code: wrongCode, useRefreshCookie: false } });
    assert.equal(wrong.status, 400);
    assert.equal(wrong.body.code, 'auth_2fa_invalid');
  }
  const fifth = await sim.call('POST', '/auth/login/2fa', { body: { challengeId: login.body.challengeId, code: wrongCode, useRefreshCookie: false } });
  assert.equal(fifth.status, 401);
  assert.equal(fifth.body.code, 'auth_2fa_attempts');
  const late = await sim.call('POST', '/auth/login/2fa', { body: { challengeId: login.body.challengeId, code, useRefreshCookie: false } });
  assert.equal(late.status, 400, 'the challenge is gone even for the right code');
});

test('mail requests are rate limited per address with auth_rate_limit', async () => {
  for (let i = 0; i < 3; i++) assert.equal((await sim.call('POST', '/auth/forgot-password', { body: { email: DEMO_EMAIL } })).status, 200);
  const limited = await sim.call('POST', '/auth/forgot-password', { body: { email: DEMO_EMAIL } });
  assert.equal(limited.status, 429);
  assert.equal(limited.body.code, 'auth_rate_limit');
  assert.equal((await sim.call('GET', '/__sim/mailbox?to=demo@ravelbloom.example')).body.messages.length, 3);
});

test('frozen accounts can read but not change money or account state', async () => {
  const { accessToken } = await sim.login();
  await control('/users/status', { email: DEMO_EMAIL, status: 'frozen' });
  assert.equal((await sim.call('GET', '/me/dashboard', { token: accessToken })).status, 200);
  const profile = await sim.call('GET', '/me/profile', { token: accessToken });
  assert.equal(profile.body.user.status, 'frozen');
  for (const [method, path, body] of [
    ['POST', '/tap/sessions', { mode: 'free', clientSessionId: 'web-1', appPlatform: 'web' }],
    ['POST', '/purchase/boost', { boostKey: 'multiplier_x3', paymentTokenId: 'tok_usdt_bsc' }],
    ['PATCH', '/me/profile', { firstName: 'X' }],
    ['POST', '/tasks/task_follow/view', {}],
  ] as const) {
    const result = await sim.call(method, path, { token: accessToken, body });
    assert.equal(result.status, 403, path);
    assert.equal(result.body.code, 'account_frozen', path);
  }
});

test('a banned account is refused on every signed-in call and on refresh', async () => {
  const { accessToken, refreshToken } = await sim.login();
  await control('/users/status', { email: DEMO_EMAIL, status: 'banned' });
  const me = await sim.call('GET', '/me/profile', { token: accessToken });
  assert.equal(me.status, 403);
  assert.equal(me.body.code, 'account_banned');
  const refresh = await sim.call('POST', '/auth/refresh', { body: { refreshToken } });
  assert.equal(refresh.status, 403);
  assert.equal(refresh.body.code, 'account_banned');
});

test('maintenance blocks transactions with 503 maintenance_mode and is announced publicly', async () => {
  const { accessToken } = await sim.login();
  await control('/maintenance', { enabled: true, message: 'Back at 03:00 UTC.' });
  assert.deepEqual((await sim.call('GET', '/public/maintenance')).body, { enabled: true, message: 'Back at 03:00 UTC.' });
  const tap = await sim.call('POST', '/tap/sessions', { token: accessToken, body: { mode: 'free', clientSessionId: 'web-1', appPlatform: 'web' } });
  assert.equal(tap.status, 503);
  assert.equal(tap.body.code, 'maintenance_mode');
  assert.equal((await sim.call('GET', '/me/dashboard', { token: accessToken })).status, 200);
  await control('/maintenance', { enabled: false });
  assert.equal((await sim.call('GET', '/public/maintenance')).body.enabled, false);
});

test('sensitive operations need a fresh unlock token of the same user', async () => {
  const { accessToken } = await sim.login();
  const body = { sourceType: 'free_mode_reward', sourceId: 'x' };
  const without = await sim.call('POST', '/me/withdrawals', { token: accessToken, body });
  assert.equal(without.status, 403);
  assert.equal(without.body.code, 'recent_unlock_required');

  const wrong = await sim.call('POST', '/me/app-lock/password-unlock', { token: accessToken, body: { password: 'not-it' } });
  assert.equal(wrong.status, 403);
  assert.equal(wrong.body.code, 'recent_unlock_failed');

  const unlock = await sim.unlock(accessToken);
  const network = (unlockToken: string, token = accessToken) =>
    sim.call('PATCH', '/me/withdrawal-wallet/network', { token, unlock: unlockToken, body: { chainKey: 'ethereum' } });
  assert.equal((await network(unlock)).status, 200);

  await control('/users', { email: 'other@example.test', password: 'password-3' });
  const other = await sim.login('other@example.test', 'password-3');
  assert.equal((await network(unlock, other.accessToken)).body.code, 'recent_unlock_required', 'another user cannot use it');

  sim.advance(5 * 60_000 + 1000);
  const expired = await network(unlock);
  assert.equal(expired.status, 403);
  assert.equal(expired.body.code, 'recent_unlock_required');
});

test('an open purchase blocks a second one with a purchase_ conflict naming it', async () => {
  const { accessToken } = await sim.login();
  const first = await sim.call('POST', '/purchase/boost', { token: accessToken, body: { boostKey: 'multiplier_x3', paymentTokenId: 'tok_usdt_bsc' } });
  assert.equal(first.status, 200);
  const second = await sim.call('POST', '/purchase/boost', { token: accessToken, body: { boostKey: 'multiplier_x3', paymentTokenId: 'tok_usdt_bsc' } });
  assert.equal(second.status, 409);
  assert.match(second.body.code, /^purchase_/);
  assert.equal(second.body.existingPaymentIntentId, first.body.id);
  // Once it expires, a new one can be made.
  sim.advance(31 * 60_000);
  const later = (await sim.login()).accessToken;
  assert.equal((await sim.call('GET', `/purchase/${first.body.id}`, { token: later })).body.status, 'expired');
  assert.equal((await sim.call('POST', '/purchase/boost', { token: later, body: { boostKey: 'multiplier_x3', paymentTokenId: 'tok_usdt_bsc' } })).status, 200);
});

test('access tokens expire and the refresh token renews them', async () => {
  const { accessToken, refreshToken } = await sim.login();
  sim.advance(15 * 60_000 + 1000);
  const expired = await sim.call('GET', '/me/profile', { token: accessToken });
  assert.equal(expired.status, 401);
  const refreshed = await sim.call('POST', '/auth/refresh', { body: { refreshToken } });
  assert.equal(refreshed.body.message, 'Token refreshed successfully.');
  assert.equal((await sim.call('GET', '/me/profile', { token: refreshed.body.accessToken })).status, 200);
});

test('CORS admits the host origin with credentials and nobody else', async () => {
  const preflight = async (origin: string) =>
    fetch(`${sim.url}/api/me/profile`, {
      method: 'OPTIONS',
      headers: { Origin: origin, 'Access-Control-Request-Method': 'GET', 'Access-Control-Request-Headers': 'authorization,x-app-unlock-token' },
    });
  const host = await preflight('ravelbloom-ui://app');
  assert.equal(host.status, 204);
  assert.equal(host.headers.get('access-control-allow-origin'), 'ravelbloom-ui://app');
  assert.equal(host.headers.get('access-control-allow-credentials'), 'true');
  assert.match(host.headers.get('access-control-allow-headers') ?? '', /X-App-Unlock-Token/);
  const stranger = await preflight('https://evil.example');
  assert.equal(stranger.headers.get('access-control-allow-origin'), null);
});

test('malformed requests get a {message, code} payload', async () => {
  const cases = [
    { call: () => sim.call('GET', '/no/such/operation'), status: 404, code: 'not_found' },
    { call: () => sim.call('DELETE', '/auth/login'), status: 405, code: 'method_not_allowed' },
    {
      call: () => fetch(`${sim.url}/api/auth/login`, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: '{nope' }).then(async (r) => ({ status: r.status, body: await r.json() })),
      status: 400,
      code: 'invalid_json',
    },
    { call: () => sim.call('GET', '/public/agreement/a%2Fb'), status: 404, code: 'not_found' },
    { call: () => sim.call('POST', '/auth/register', { body: { email: 'x@example.test', nickname: 'xx', password: 'password-1', agreementAccepted: true, agreementVersionKey: 'user-agreement-2026-01' } }), status: 400, code: 'validation_failed' },
    { call: () => sim.call('POST', '/auth/register', { body: { email: 'x@example.test', nickname: 'xxx', password: 'password-1', agreementAccepted: true, agreementVersionKey: 'user-agreement-v1' } }), status: 400, code: 'agreement_outdated' },
  ];
  for (const c of cases) {
    const result = await c.call();
    assert.equal(result.status, c.status, c.code);
    assert.equal(result.body.code, c.code);
    assert.equal(typeof result.body.message, 'string');
  }
});
