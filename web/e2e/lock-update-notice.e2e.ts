// The desktop update notice in a real browser against the stand-in's content store,
// with the host bridge stood in by a page script (version 4.0.0, an in-memory vault
// kept in local storage, and a URL opener that records what it was asked to open).
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { DEMO_EMAIL, DEMO_PASSWORD, useE2e } from './harness';

const env = useE2e();
const UPDATE_URL = 'https://downloads.ravelbloom.example/Ravelbloom-Setup.exe';

/** Runs in the page before its scripts: the host's bridge and marker. */
function installFakeHost() {
  const VAULT_KEY = 'e2e-fake-vault';
  type Vault = Record<string, Record<string, number[]>>;
  const load = (): { password: string | null; clients: Vault } =>
    JSON.parse(localStorage.getItem(VAULT_KEY) ?? '{"password":null,"clients":{}}');
  const save = (state: ReturnType<typeof load>) => localStorage.setItem(VAULT_KEY, JSON.stringify(state));
  const opened: string[] = [];
  (window as unknown as { __openedUrls: string[] }).__openedUrls = opened;
  const handlers: Record<string, (args: Record<string, any>) => unknown> = {
    app_version: () => '4.0.0',
    opener_open_url: ({ url }) => {
      opened.push(url);
      return null;
    },
    get_or_create_stronghold_password: ({ generatedPassword }) => {
      const state = load();
      state.password ??= generatedPassword;
      save(state);
      return state.password;
    },
    path_resolve_directory: () => '/home/e2e/.local/share/example.ravelbloom.desktop',
    path_join: ({ paths }) => paths.join('/'),
    vault_open: () => null,
    vault_load_client: ({ client }) => {
      if (!load().clients[client]) throw 'client not found';
      return null;
    },
    vault_create_client: ({ client }) => {
      const state = load();
      state.clients[client] ??= {};
      save(state);
      return null;
    },
    vault_get_store_record: ({ client, key }) => load().clients[client]?.[key] ?? null,
    vault_save_store_record: ({ client, key, value }) => {
      const state = load();
      state.clients[client][key] = value;
      save(state);
      return null;
    },
    vault_remove_store_record: ({ client, key }) => {
      const state = load();
      delete state.clients[client][key];
      save(state);
      return null;
    },
    vault_save: () => null,
  };
  (window as unknown as { __RAVELBLOOM_HOST__: boolean }).__RAVELBLOOM_HOST__ = true;
  (window as unknown as { __RAVELBLOOM_BRIDGE__: unknown }).__RAVELBLOOM_BRIDGE__ = {
    invoke: async (operation: string, args: Record<string, unknown>) => {
      const handler = handlers[operation];
      if (!handler) throw `Command ${operation} not found`;
      return handler(args);
    },
  };
}

async function announce(entries: Record<string, string>) {
  await env.sim.setContentEntries(Object.entries(entries).map(([key, content]) => ({ key, content, locale: 'en' })));
}

async function signInAsDesktop(page: Page) {
  await page.addInitScript(installFakeHost);
  await page.goto('/login');
  await page.getByLabel('Email').fill(DEMO_EMAIL);
  await page.getByPlaceholder('Password').fill(DEMO_PASSWORD);
  await page.getByRole('button', { name: 'Log In' }).click();
  await page.waitForURL((url) => url.pathname === '/');
}

const openedUrls = (page: Page) => page.evaluate(() => (window as unknown as { __openedUrls: string[] }).__openedUrls);

describe('desktop update notice', () => {
  test('a newer minor version blocks everything and its button asks the host to open the HTTPS link', async () => {
    await env.sim.reset();
    await announce({ 'desktop.update.latest_version': '4.1.0', 'desktop.update.url': UPDATE_URL });
    const { page } = await env.newPage();
    await signInAsDesktop(page);

    await page.getByRole('heading', { name: 'New version available' }).waitFor();
    await page.getByText('Current version: 4.0.0 · Latest version: 4.1.0').waitFor();
    expect(await page.getByText('Welcome back,').count()).toBe(0);
    await page.getByRole('button', { name: 'Update now' }).click();
    await expect.poll(() => openedUrls(page)).toEqual([UPDATE_URL]);

    await announce({ 'desktop.update.url': 'http://downloads.ravelbloom.example/setup.exe' });
    await page.reload();
    await page.getByRole('button', { name: 'Update now' }).click();
    await expect.poll(() => page.getByRole('alert').innerText()).toBe('Update link must be an HTTPS URL.');
    expect(await openedUrls(page)).toEqual([]);
    await page.getByRole('heading', { name: 'New version available' }).waitFor();
  });

  test('a newer patch version shows the notice for about five seconds over a usable frame', async () => {
    await env.sim.reset();
    await announce({ 'desktop.update.latest_version': '4.0.1', 'desktop.update.url': UPDATE_URL });
    const { page } = await env.newPage();
    await signInAsDesktop(page);

    const toast = page.getByRole('button', { name: 'A new Windows version is available. Click to update.' });
    await toast.waitFor();
    const shownAt = Date.now();
    await page.getByText('Welcome back,').waitFor();
    await toast.waitFor({ state: 'detached', timeout: 15_000 });
    const visibleMs = Date.now() - shownAt;
    expect(visibleMs).toBeGreaterThan(4_000);
    expect(visibleMs).toBeLessThan(9_000);
  });

  test('the blocking screen covers the lock screen too', async () => {
    await env.sim.reset();
    const { page } = await env.newPage();
    await signInAsDesktop(page);
    // The shell reads the hash only when it starts: a fragment change alone
    // would leave the signed-in frame on its first tab.
    await page.goto('/#settings');
    await page.reload();
    await page.getByRole('button', { name: 'Enable App Lock' }).click();
    await page.getByRole('dialog').getByLabel('Account password').fill(DEMO_PASSWORD);
    await page.getByRole('dialog').getByRole('button', { name: 'Confirm' }).click();
    await page.getByText('App Lock enabled.').waitFor();

    await announce({ 'desktop.update.latest_version': '5.0.0' });
    await page.reload();
    await page.getByRole('heading', { name: 'New version available' }).waitFor();
    expect(await page.getByRole('heading', { name: 'Ravelbloom Locked' }).count()).toBe(0);

    await announce({ 'desktop.update.latest_version': '4.0.0' });
    await page.reload();
    await page.getByRole('heading', { name: 'Ravelbloom Locked' }).waitFor();
    expect(await page.getByRole('heading', { name: 'New version available' }).count()).toBe(0);
  });
});
