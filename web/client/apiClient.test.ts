// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, removeFakeHost } from '../test-support/fakeHost';

afterEach(() => {
  removeFakeHost();
  vi.unstubAllGlobals();
});

/** Evaluates the module afresh, as a new document would, and signs in once through it. */
async function signInThroughFreshClient() {
  vi.resetModules();
  const fetchFake = vi.fn(async (_url: RequestInfo | URL, _init?: RequestInit) =>
    new Response(JSON.stringify({ requiresTwoFactor: true, challengeId: 'c' }), { status: 200 }),
  );
  vi.stubGlobal('fetch', fetchFake);
  const { apiClient } = await import('./apiClient');
  await apiClient.login({ email: 'a@example.com', password: 'pw' });
  const [url, init] = fetchFake.mock.calls[0];
  return { url: String(url), body: JSON.parse(String(init?.body)), headers: new Headers(init?.headers) };
}

describe('apiClient', () => {
  it('in a browser leaves the refresh token to the cookie and names the web platform', async () => {
    const sent = await signInThroughFreshClient();
    expect(sent.url).toBe('https://api.ravelbloom.example/api/auth/login');
    expect(sent.body.useRefreshCookie).toBe(true);
    expect(sent.headers.get('X-Client-Platform')).toBe('web');
  });

  it('inside the host asks for the refresh token in the body', async () => {
    installFakeHost({}, { marker: false });
    const sent = await signInThroughFreshClient();
    expect(sent.body.useRefreshCookie).toBe(false);
    expect(sent.headers.get('X-Client-Platform')).toBe('web');
  });
});

describe('clientBaseUrl', () => {
  it.each([
    ['https://api.example.test/api///', 'https://api.example.test/api'],
    ['/api/', `${window.location.origin}/api`],
    ['', 'http://localhost:3000/api'],
  ])('%j gives %j', async (base, expected) => {
    const { clientBaseUrl } = await import('./apiClient');
    expect(clientBaseUrl(base)).toBe(expected);
  });
});
