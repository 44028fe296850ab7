import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { ApiError } from './ApiError';
import { RavelbloomClient } from './RavelbloomClient';
import { MemoryTokenStore } from './testing/memoryStores';
import { startScriptedServer, type ScriptedServer } from './testing/scriptedServer';

const TIMEOUT_MESSAGE = 'The request took too long. Please check your connection and try again.';
// An unusual delay, so the client's own timer can be told apart from the transport's.
const TIMEOUT_MS = 321;

let server: ScriptedServer;
beforeAll(async () => {
  server = await startScriptedServer();
});
afterAll(() => server.close());
afterEach(() => {
  server.requests.length = 0;
  vi.restoreAllMocks();
});

function expectTimeoutError(error: unknown) {
  expect(error).toBeInstanceOf(ApiError);
  expect(error).toMatchObject({
    status: 408,
    code: 'request_timeout',
    message: TIMEOUT_MESSAGE,
    payload: { message: 'request_timeout', code: 'request_timeout' },
  });
}

/** Watches the client's timer and the caller's signal listener. */
function watchResources(signal?: AbortSignal) {
  const setSpy = vi.spyOn(globalThis, 'setTimeout');
  const clearSpy = vi.spyOn(globalThis, 'clearTimeout');
  const addSpy = signal ? vi.spyOn(signal, 'addEventListener') : undefined;
  const removeSpy = signal ? vi.spyOn(signal, 'removeEventListener') : undefined;
  return {
    expectReleased() {
      const ours = setSpy.mock.calls
        .map((call, i) => ({ delay: call[1], timer: setSpy.mock.results[i].value }))
        .filter((c) => c.delay === TIMEOUT_MS);
      expect(ours).toHaveLength(1);
      expect(clearSpy.mock.calls.map((c) => c[0])).toContain(ours[0].timer);
      if (addSpy && removeSpy && addSpy.mock.calls.length > 0) {
        const listener = addSpy.mock.calls[0][1];
        expect(removeSpy.mock.calls.map((c) => c[1])).toContain(listener);
      }
    },
  };
}

describe('time-out and cancellation', () => {
  const client = () => new RavelbloomClient({ baseUrl: server.baseUrl });

  it.each([
    ['the service never answers', 'request' as const],
    ['the service stalls after the headers', 'body' as const],
  ])('gives the 408 time-out error when %s', async (_label, stall) => {
    server.handle(() => ({ stall }));
    const watch = watchResources();
    const started = Date.now();
    const error = await client().request('/slow', { auth: false, timeoutMs: TIMEOUT_MS }).catch((e: unknown) => e);
    expectTimeoutError(error);
    expect(Date.now() - started).toBeGreaterThanOrEqual(TIMEOUT_MS - 5);
    watch.expectReleased();
  });

  it("turns the caller's cancel into the same 408 error and stops listening", async () => {
    server.handle(() => ({ stall: 'request' }));
    const controller = new AbortController();
    const watch = watchResources(controller.signal);
    const pending = client().request('/slow', { auth: false, signal: controller.signal, timeoutMs: TIMEOUT_MS });
    await server.waitForRequests(1);
    controller.abort();
    expectTimeoutError(await pending.catch((e: unknown) => e));
    watch.expectReleased();
  });

  it('fails at once, without sending, when the signal is already cancelled', async () => {
    const controller = new AbortController();
    controller.abort();
    const watch = watchResources(controller.signal);
    const error = await client()
      .request('/x', { auth: false, signal: controller.signal, timeoutMs: TIMEOUT_MS })
      .catch((e: unknown) => e);
    expectTimeoutError(error);
    expect(server.requests).toHaveLength(0);
    watch.expectReleased();
  });

  it('releases the timer and the listener after a normal answer', async () => {
    server.handle(() => ({ json: { ok: 1 } }));
    const controller = new AbortController();
    const watch = watchResources(controller.signal);
    await client().request('/x', { auth: false, signal: controller.signal, timeoutMs: TIMEOUT_MS });
    watch.expectReleased();
  });

  it('fetchWithTimeout returns the raw response and times out the same way', async () => {
    server.handle((r) => (r.path === '/slow' ? { stall: 'request' } : { status: 418, text: 'teapot' }));
    const api = client();
    const response = await api.fetchWithTimeout(`${server.baseUrl}/ok`, { method: 'GET', timeoutMs: TIMEOUT_MS });
    expect(response.status).toBe(418);
    expect(await response.text()).toBe('teapot');
    expectTimeoutError(await api.fetchWithTimeout(`${server.baseUrl}/slow`, { timeoutMs: 50 }).catch((e: unknown) => e));
  });

  it('gives the refresh exchange its own 20000 ms time-out, not the caller signal', async () => {
    server.handle((r) => (r.path === '/auth/refresh' ? { json: { accessToken: 'new' } } : { status: 401, json: {} }));
    const setSpy = vi.spyOn(globalThis, 'setTimeout');
    const api = new RavelbloomClient({ baseUrl: server.baseUrl, tokenStore: new MemoryTokenStore('old') });
    await expect(api.request('/me/x', { timeoutMs: TIMEOUT_MS })).rejects.toMatchObject({ status: 401 });
    const delays = setSpy.mock.calls.map((c) => c[1]).filter((d) => d === TIMEOUT_MS || d === 20_000);
    expect(delays).toEqual([TIMEOUT_MS, 20_000, TIMEOUT_MS]);
  });
});
