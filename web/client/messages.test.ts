import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { ApiError } from './ApiError';
import { RavelbloomClient } from './RavelbloomClient';
import { endsSession, Messages, messageForStatus } from './messages';
import { startScriptedServer, type Reply, type ScriptedServer } from './testing/scriptedServer';

const CHECK_DETAILS = 'We could not complete this request. Please check the details and try again.';
const at240 = 'x'.repeat(240);
const at241 = 'x'.repeat(241);

// [status, body as sent (object → JSON, string → raw text, undefined → empty), expected message]
const cases: Array<[number, unknown, string]> = [
  [401, { code: 'auth_login_attempts', message: 'Too many attempts, wait 5 minutes.' }, 'Too many attempts, wait 5 minutes.'],
  [401, { code: 'auth_2fa_attempts', message: 'Too many codes.' }, 'Too many codes.'],
  [401, { code: 'auth_login_attempts', message: '' }, 'Your session has expired. Please log in again.'],
  [401, { message: 'Invalid credentials' }, 'Invalid email or password.'],
  [401, { error: 'User not found' }, 'Invalid email or password.'],
  [401, { message: 'jwt expired' }, 'Your session has expired. Please log in again.'],
  [401, undefined, 'Your session has expired. Please log in again.'],
  [403, { code: ' recent_unlock_required ' }, 'Confirm your identity to continue.'],
  [403, { code: 'recent_unlock_failed' }, 'Incorrect account password.'],
  [403, { code: 'account_banned' }, 'This account is banned. Contact Ravelbloom support for more information.'],
  [
    403,
    { code: 'account_frozen', message: 'frozen' },
    'Account frozen — You can view your account, but earning, purchases, withdrawals, and account changes are unavailable. Contact Ravelbloom if you need more information.',
  ],
  [403, { message: 'This Account is Restricted' }, 'This account is banned. Contact Ravelbloom support for more information.'],
  [403, { message: 'Verify your EMAIL first' }, 'Please verify your email before continuing.'],
  [403, { message: 'nope' }, 'This action is not available for your account.'],
  [404, { message: 'Task 7 missing' }, 'The requested item could not be found.'],
  [409, { code: 'purchase_active_package', message: 'You already own this package.' }, 'You already own this package.'],
  [409, { code: 'purchase_pending' }, 'This purchase conflicts with your current account state.'],
  [409, { code: 'purchase_x', message: 'prisma constraint failed' }, 'prisma constraint failed'],
  [409, { message: 'duplicate' }, 'This action conflicts with an existing request.'],
  [429, { code: 'auth_rate_limit', message: 'Slow down: 30 s.' }, 'Slow down: 30 s.'],
  [429, { message: 'Slow down' }, 'Too many requests. Please wait a moment and try again.'],
  [503, { code: 'maintenance_mode' }, 'Ravelbloom is temporarily under maintenance. New transactions and account changes are unavailable.'],
  [503, { message: 'down' }, 'Something went wrong. Please try again later.'],
  [500, { message: 'Amount too small' }, 'Something went wrong. Please try again later.'],
  [502, '<html>Bad gateway</html>', 'Something went wrong. Please try again later.'],
  [400, { message: 'Unique constraint failed on the fields' }, CHECK_DETAILS],
  [400, { message: 'Database timeout' }, CHECK_DETAILS],
  [400, { error: 'Request failed with status code 400' }, CHECK_DETAILS],
  [400, { message: at241 }, CHECK_DETAILS],
  [400, { message: at240 }, at240],
  [400, { message: ['Amount is required', '', 'Wallet is invalid'] }, 'Amount is required Wallet is invalid'],
  [400, { message: 42, error: 'Bad amount' }, 'Bad amount'],
  [400, 'plain text is not a server message', 'We could not complete this request. Please try again.'],
  [422, {}, 'We could not complete this request. Please try again.'],
  [408, { message: 'Server gave up waiting' }, 'Server gave up waiting'],
];

describe('failure messages', () => {
  let server: ScriptedServer;
  let client: RavelbloomClient;
  beforeAll(async () => {
    server = await startScriptedServer();
    client = new RavelbloomClient({ baseUrl: server.baseUrl });
  });
  afterAll(() => server.close());

  it.each(cases)('%i %j → %s', async (status, body, expected) => {
    server.handle(() => (typeof body === 'string' ? { status, text: body } : { status, json: body }));
    const error = await client.request('/thing', { auth: false }).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(ApiError);
    const apiError = error as ApiError;
    expect(apiError.message).toBe(expected);
    expect(apiError.name).toBe('ApiError');
    expect(apiError.status).toBe(status);
    expect(apiError.payload).toEqual(body ?? null);
    expect(messageForStatus(status, apiError.payload)).toBe(expected);
    // The session ends exactly where the user is told to sign in again.
    expect(endsSession(status, apiError.payload)).toBe(expected === Messages.sessionExpired);
  });

  it('carries the trimmed code and leaves a blank one out', async () => {
    server.handle(() => ({ status: 409, json: { code: '  purchase_pending ', existingPaymentIntentId: 'pi_1' } }));
    const error = (await client.request('/x', { auth: false }).catch((e: unknown) => e)) as ApiError;
    expect(error.code).toBe('purchase_pending');
    expect((error.payload as Record<string, unknown>).existingPaymentIntentId).toBe('pi_1');

    server.handle(() => ({ status: 400, json: { code: '   ' } }));
    const blank = (await client.request('/x', { auth: false }).catch((e: unknown) => e)) as ApiError;
    expect(blank.code).toBeUndefined();
  });
});

const UNREACHABLE = "Ravelbloom can't be reached. Check your connection and try again.";
const TIMEOUT = 'The request took too long. Please check your connection and try again.';

describe('failures without an answer', () => {
  let server: ScriptedServer;
  let refusedBase: string;
  beforeAll(async () => {
    server = await startScriptedServer();
    const closed = await startScriptedServer();
    refusedBase = closed.baseUrl;
    await closed.close();
  });
  afterAll(() => server.close());
  afterEach(() => vi.unstubAllGlobals());

  function expectUnreachable(error: unknown) {
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toMatchObject({ status: 0, code: 'network_unreachable', message: UNREACHABLE });
    expect((error as ApiError).cause).toBeDefined();
  }

  // How the service can fail to answer, on the wire.
  it.each<[string, () => string, Reply]>([
    ['the connection is refused', () => refusedBase, {}],
    ['the connection closes before an answer', () => server.baseUrl, { cut: 'request' }],
    ['the answer breaks off after its head', () => server.baseUrl, { status: 200, cut: 'body' }],
    ['TLS cannot be set up', () => server.baseUrl.replace('http:', 'https:'), {}],
  ])('%s: the one network message', async (_label, base, reply) => {
    server.handle(() => reply);
    const error = await new RavelbloomClient({ baseUrl: base() }).request('/x', { auth: false }).catch((e: unknown) => e);
    expectUnreachable(error);
  });

  // What each engine says for such a failure never reaches the user.
  it.each(['Load failed', 'Failed to fetch', 'NetworkError when attempting to fetch resource.', 'fetch failed'])('the engine text %j is replaced', async (engineText) => {
    vi.stubGlobal('fetch', vi.fn(async () => Promise.reject(new TypeError(engineText))));
    const error = await new RavelbloomClient({ baseUrl: server.baseUrl }).request('/x', { auth: false }).catch((e: unknown) => e);
    expectUnreachable(error);
    expect((error as ApiError).message).not.toContain(engineText);
  });

  it('a time-out keeps its own message and status', async () => {
    server.handle(() => ({ stall: 'request' }));
    const error = await new RavelbloomClient({ baseUrl: server.baseUrl }).request('/x', { auth: false, timeoutMs: 50 }).catch((e: unknown) => e);
    expect(error).toMatchObject({ status: 408, code: 'request_timeout', message: TIMEOUT });
  });
});
