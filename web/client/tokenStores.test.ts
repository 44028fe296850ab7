// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, removeFakeHost, type HostHandlers } from '../test-support/fakeHost';

type Stores = typeof import('./tokenStores');

/** A fresh module instance stands for a fresh document. */
async function loadStores(): Promise<Stores> {
  vi.resetModules();
  return import('./tokenStores');
}

interface FakeHost {
  calls: { operation: string; args: Record<string, unknown> }[];
  disk: Map<string, Map<string, number[]>>;
  memory: Map<string, number[]>;
  clientLoaded: boolean;
  fail: Partial<Record<string, string>>;
}

/** A host bridge that keeps one vault in memory and "writes" it to disk on save. */
function installVaultHost(storedPassword = 'stored-password'): FakeHost {
  const host: FakeHost = { calls: [], disk: new Map(), memory: new Map(), clientLoaded: false, fail: {} };
  let opened = false;
  const answer = async (operation: string, args: Record<string, unknown>): Promise<unknown> => {
    host.calls.push({ operation, args });
    await Promise.resolve();
    const failure = host.fail[operation];
    if (failure) throw failure;
    switch (operation) {
      case 'path_resolve_directory':
        expect(args).toEqual({ directory: 14 });
        return '/home/u/.local/share/example.app';
      case 'path_join':
        return (args.paths as string[]).join('/');
      case 'get_or_create_stronghold_password':
        return storedPassword;
      case 'vault_open': {
        opened = true;
        const file = host.disk.get(args.snapshotPath as string);
        host.memory = new Map(file ?? []);
        return null;
      }
      case 'vault_load_client':
        if (!opened || !host.disk.has(args.snapshotPath as string)) throw 'client not found';
        host.clientLoaded = true;
        return null;
      case 'vault_create_client':
        host.memory = new Map();
        return null;
      case 'vault_get_store_record':
        return host.memory.get(args.key as string) ?? null;
      case 'vault_save_store_record':
        host.memory.set(args.key as string, args.value as number[]);
        return null;
      case 'vault_remove_store_record': {
        const old = host.memory.get(args.key as string) ?? null;
        host.memory.delete(args.key as string);
        return old;
      }
      case 'vault_save':
        host.disk.set(args.snapshotPath as string, new Map(host.memory));
        return null;
    }
    throw new Error(`unscripted vault operation ${operation}`);
  };
  const handlers: HostHandlers = {};
  for (const operation of VAULT_HOST_OPERATIONS) handlers[operation] = (args) => answer(operation, args);
  installFakeHost(handlers);
  return host;
}

const VAULT_HOST_OPERATIONS = [
  'path_resolve_directory',
  'path_join',
  'get_or_create_stronghold_password',
  'vault_open',
  'vault_load_client',
  'vault_create_client',
  'vault_get_store_record',
  'vault_save_store_record',
  'vault_remove_store_record',
  'vault_save',
] as const;

const removeHost = removeFakeHost;

const bytes = (text: string) => Array.from(new TextEncoder().encode(text));

beforeEach(() => {
  window.sessionStorage.clear();
  window.localStorage.clear();
});

afterEach(() => {
  removeHost();
  vi.useRealTimers();
});

describe('unlock token store', () => {
  it.each([
    ['4 s ahead is inside the margin', 4000, null],
    ['6 s ahead is still usable', 6000, 'unlock-1'],
  ])('%s', async (_label, aheadMs, expected) => {
    const { appUnlockTokenStore } = await loadStores();
    await appUnlockTokenStore.setUnlockToken('unlock-1', new Date(Date.now() + aheadMs).toISOString());
    expect(await appUnlockTokenStore.getUnlockToken()).toBe(expected);
    const stored = window.sessionStorage.getItem('ravelbloom_web_app_unlock');
    if (expected === null) expect(stored).toBeNull();
    else expect(JSON.parse(stored!)).toEqual({ token: 'unlock-1', expiresAt: expect.any(String) });
  });

  it('hasFreshAppUnlock turns false once the record expires and drops it at that moment', async () => {
    vi.useFakeTimers({ now: new Date('2026-01-01T00:00:00Z') });
    const { appUnlockTokenStore, hasFreshAppUnlock } = await loadStores();
    await appUnlockTokenStore.setUnlockToken('u', '2026-01-01T00:00:10Z');
    expect(hasFreshAppUnlock()).toBe(true);
    vi.setSystemTime(new Date('2026-01-01T00:00:04.999Z'));
    expect(hasFreshAppUnlock()).toBe(true);
    expect(window.sessionStorage.getItem('ravelbloom_web_app_unlock')).not.toBeNull();
    vi.setSystemTime(new Date('2026-01-01T00:00:05Z'));
    expect(hasFreshAppUnlock()).toBe(false);
    expect(window.sessionStorage.getItem('ravelbloom_web_app_unlock')).toBeNull();
  });

  it.each([
    ['not JSON', '{nope'],
    ['JSON null', 'null'],
    ['an empty token', JSON.stringify({ token: '', expiresAt: '2999-01-01T00:00:00Z' })],
    ['no expiry', JSON.stringify({ token: 't' })],
    ['a number as token', JSON.stringify({ token: 5, expiresAt: '2999-01-01T00:00:00Z' })],
  ])('a stored record with %s reads as none', async (_label, text) => {
    window.sessionStorage.setItem('ravelbloom_web_app_unlock', text);
    const { appUnlockTokenStore, hasFreshAppUnlock } = await loadStores();
    expect(await appUnlockTokenStore.getUnlockToken()).toBeNull();
    expect(hasFreshAppUnlock()).toBe(false);
  });

  it('reads a record left by an earlier document, keeps an unparsable expiry, and clears', async () => {
    window.sessionStorage.setItem('ravelbloom_web_app_unlock', JSON.stringify({ token: 'kept', expiresAt: 'someday' }));
    const { appUnlockTokenStore, hasFreshAppUnlock } = await loadStores();
    expect(await appUnlockTokenStore.getUnlockToken()).toBe('kept');
    expect(hasFreshAppUnlock()).toBe(true);
    await appUnlockTokenStore.clearUnlockToken();
    expect(window.sessionStorage.getItem('ravelbloom_web_app_unlock')).toBeNull();
    expect(await appUnlockTokenStore.getUnlockToken()).toBeNull();
  });
});

describe('browser session store', () => {
  it('keeps only the access token and clears the old local-storage keys', async () => {
    const { webTokenStore } = await loadStores();
    expect(await webTokenStore.getAccessToken()).toBeNull();
    await webTokenStore.setTokens({ accessToken: 'access-1', refreshToken: 'refresh-1' });
    expect(window.sessionStorage.getItem('ravelbloom_web_access_token')).toBe('access-1');
    expect(JSON.stringify({ ...window.sessionStorage })).not.toContain('refresh-1');
    expect(await webTokenStore.getRefreshToken()).toBeNull();

    window.localStorage.setItem('ravelbloom_web_access_token', 'old-a');
    window.localStorage.setItem('ravelbloom_web_refresh_token', 'old-r');
    window.localStorage.setItem('theme', 'dark');
    await webTokenStore.clearTokens();
    expect(await webTokenStore.getAccessToken()).toBeNull();
    expect(window.localStorage.getItem('ravelbloom_web_access_token')).toBeNull();
    expect(window.localStorage.getItem('ravelbloom_web_refresh_token')).toBeNull();
    expect(window.localStorage.getItem('theme')).toBe('dark');
  });
});

describe('desktop store', () => {
  const VAULT = '/home/u/.local/share/example.app/ravelbloom-auth.stronghold';

  it('a fresh profile reads null without writing, then stores both tokens in the vault file', async () => {
    const host = installVaultHost();
    const { webTokenStore } = await loadStores();
    expect(await webTokenStore.getAccessToken()).toBeNull();
    expect(host.disk.size).toBe(0);
    expect(host.calls.map((c) => c.operation)).toEqual([
      'path_resolve_directory',
      'path_join',
      'get_or_create_stronghold_password',
      'vault_open',
      'vault_load_client',
      'vault_create_client',
      'vault_get_store_record',
    ]);
    const open = host.calls.find((c) => c.operation === 'vault_open')!;
    expect(open.args).toEqual({ snapshotPath: VAULT, password: 'stored-password' });

    await webTokenStore.setTokens({ accessToken: 'a-ü', refreshToken: 'r-1' });
    expect(host.disk.get(VAULT)?.get('ravelbloom_web_access_token')).toEqual(bytes('a-ü'));
    expect(host.disk.get(VAULT)?.get('ravelbloom_desktop_refresh_token')).toEqual(bytes('r-1'));
    expect(host.calls.slice(-3).map((c) => c.operation)).toEqual(['vault_save_store_record', 'vault_save_store_record', 'vault_save']);
    expect(window.sessionStorage.length).toBe(0);

    // The next document (after a restart) loads the client and reads the same tokens.
    host.calls = [];
    const next = await loadStores();
    expect(await next.webTokenStore.getAccessToken()).toBe('a-ü');
    expect(await next.webTokenStore.getRefreshToken()).toBe('r-1');
    expect(host.calls.map((c) => c.operation)).not.toContain('vault_create_client');
  });

  it('an empty record reads as the empty text', async () => {
    const host = installVaultHost();
    host.disk.set(VAULT, new Map([['ravelbloom_web_access_token', []]]));
    const { webTokenStore } = await loadStores();
    expect(await webTokenStore.getAccessToken()).toBe('');
  });

  it.each([[undefined], [null], ['']])('refuses a pair whose refresh token is %j and leaves the stored tokens', async (refreshToken) => {
    const host = installVaultHost();
    const { webTokenStore } = await loadStores();
    await webTokenStore.setTokens({ accessToken: 'a-old', refreshToken: 'r-old' });
    const before = host.calls.length;
    await expect(webTokenStore.setTokens({ accessToken: 'a-new', refreshToken })).rejects.toThrow(
      'Desktop login response did not include a refresh token.',
    );
    expect(host.calls.slice(before).map((c) => c.operation)).toEqual([]);
    expect(await webTokenStore.getAccessToken()).toBe('a-old');
  });

  it('clearTokens removes both records and saves', async () => {
    const host = installVaultHost();
    const { webTokenStore } = await loadStores();
    await webTokenStore.setTokens({ accessToken: 'a', refreshToken: 'r' });
    await webTokenStore.clearTokens();
    expect(host.calls.slice(-3).map((c) => [c.operation, c.args.key])).toEqual([
      ['vault_remove_store_record', 'ravelbloom_web_access_token'],
      ['vault_remove_store_record', 'ravelbloom_desktop_refresh_token'],
      ['vault_save', undefined],
    ]);
    expect(host.disk.get(VAULT)?.size).toBe(0);
    expect(await webTokenStore.getRefreshToken()).toBeNull();
  });

  it('two concurrent first calls share one open', async () => {
    const host = installVaultHost();
    const { webTokenStore } = await loadStores();
    const [a, r] = await Promise.all([webTokenStore.getAccessToken(), webTokenStore.getRefreshToken()]);
    expect([a, r]).toEqual([null, null]);
    const count = (op: string) => host.calls.filter((c) => c.operation === op).length;
    expect(count('get_or_create_stronghold_password')).toBe(1);
    expect(count('vault_open')).toBe(1);
    expect(count('vault_get_store_record')).toBe(2);
  });

  it('a failed open fails the reads and clears of the document with its text; storing tokens asks again, once', async () => {
    const host = installVaultHost();
    const LOCKED = 'Could not read Stronghold password: Platform secure storage failure: the keyring is locked';
    host.fail.get_or_create_stronghold_password = LOCKED;
    const { webTokenStore } = await loadStores();
    const asked = () => host.calls.filter((c) => c.operation === 'get_or_create_stronghold_password').length;
    await expect(webTokenStore.getAccessToken()).rejects.toThrow(new Error(LOCKED));
    await expect(webTokenStore.getRefreshToken()).rejects.toThrow(new Error(LOCKED));
    await expect(webTokenStore.clearTokens()).rejects.toThrow(new Error(LOCKED));
    expect(asked()).toBe(1);

    // A sign-in is a new need: one more question to the store, and its failure says what was lost.
    await expect(webTokenStore.setTokens({ accessToken: 'a', refreshToken: 'r' })).rejects.toThrow(
      new Error(`Your session could not be saved on this computer: ${LOCKED}`),
    );
    expect(asked()).toBe(2);
    delete host.fail.get_or_create_stronghold_password;
    await webTokenStore.setTokens({ accessToken: 'a', refreshToken: 'r' });
    expect(asked()).toBe(3);
    expect(host.disk.get(VAULT)?.get('ravelbloom_desktop_refresh_token')).toEqual(bytes('r'));
    expect(await webTokenStore.getAccessToken()).toBe('a');
    expect(asked()).toBe(3);

    const next = await loadStores();
    expect(await next.webTokenStore.getAccessToken()).toBe('a');
  });

  it('a refusal of the credential store stands for the reads of later documents until a sign-in asks again', async () => {
    const host = installVaultHost();
    const CANCELLED = 'Could not read Stronghold password: Platform secure storage failure: the prompt was dismissed';
    host.fail.get_or_create_stronghold_password = CANCELLED;
    const asked = () => host.calls.filter((c) => c.operation === 'get_or_create_stronghold_password').length;
    await expect((await loadStores()).webTokenStore.getAccessToken()).rejects.toThrow(new Error(CANCELLED));
    expect(asked()).toBe(1);

    // The page a failed restore leads to reads and clears without a second prompt.
    const login = await loadStores();
    await expect(login.webTokenStore.getAccessToken()).rejects.toThrow(new Error(CANCELLED));
    await expect(login.webTokenStore.clearTokens()).rejects.toThrow(new Error(CANCELLED));
    expect(asked()).toBe(1);

    // Signing in asks once; once the store answers, later documents use it again.
    delete host.fail.get_or_create_stronghold_password;
    await login.webTokenStore.setTokens({ accessToken: 'a', refreshToken: 'r' });
    expect(asked()).toBe(2);
    expect(await (await loadStores()).webTokenStore.getAccessToken()).toBe('a');
    expect(asked()).toBe(3);
  });

  it('a vault the host set aside leaves a notice for the sign-in page, and the next sign-in starts a fresh vault', async () => {
    const host = installVaultHost();
    host.disk.set(VAULT, new Map([['ravelbloom_web_access_token', bytes('old')]]));
    const { webTokenStore, takeVaultResetNotice, VAULT_SET_ASIDE_MESSAGE } = await loadStores();
    host.fail.vault_open = VAULT_SET_ASIDE_MESSAGE;
    await expect(webTokenStore.getAccessToken()).rejects.toThrow(new Error(VAULT_SET_ASIDE_MESSAGE));
    // The host has moved the file away; its next open finds none.
    delete host.fail.vault_open;
    host.disk.delete(VAULT);

    // The notice survives a page load (session storage) and is given once.
    const loginDocument = await loadStores();
    expect(loginDocument.takeVaultResetNotice()).toBe(VAULT_SET_ASIDE_MESSAGE);
    expect(takeVaultResetNotice()).toBeNull();

    await webTokenStore.setTokens({ accessToken: 'a', refreshToken: 'r' });
    expect(host.disk.get(VAULT)?.get('ravelbloom_web_access_token')).toEqual(bytes('a'));
  });

  it('offers a fresh 64-hex-digit password from the cryptographic source on every document', async () => {
    const host = installVaultHost();
    const spy = vi.spyOn(crypto, 'getRandomValues');
    await (await loadStores()).webTokenStore.getAccessToken();
    await (await loadStores()).webTokenStore.getAccessToken();
    const offers = host.calls.filter((c) => c.operation === 'get_or_create_stronghold_password').map((c) => c.args.generatedPassword);
    expect(offers).toHaveLength(2);
    for (const offer of offers) expect(offer).toMatch(/^[0-9a-f]{64}$/);
    expect(offers[0]).not.toBe(offers[1]);
    expect(spy).toHaveBeenCalled();
    spy.mockRestore();
  });

  it('decides the mode on every call', async () => {
    const { webTokenStore } = await loadStores();
    await webTokenStore.setTokens({ accessToken: 'browser-a' });
    const host = installVaultHost();
    expect(await webTokenStore.getAccessToken()).toBeNull();
    expect(host.calls.length).toBeGreaterThan(0);
    removeHost();
    expect(await webTokenStore.getAccessToken()).toBe('browser-a');
  });
});
