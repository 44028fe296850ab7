// The registration form's "Terms of Service" and "Privacy Policy" links in a real browser: with
// the host bridge stood in by a page script the document shows in a dialog over the form
// (accessibility check in both themes, keyboard alone, the form untouched); in a plain browser
// the link opens its new tab as before.
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { expectAccessible, useE2e } from './harness';

const env = useE2e();

/** Runs in the page before its scripts: the host's marker and a bridge over an empty vault. */
function installFakeHost() {
  const asked: string[] = [];
  (window as unknown as { __hostOperations: string[] }).__hostOperations = asked;
  const handlers: Record<string, (args: Record<string, any>) => unknown> = {
    get_or_create_stronghold_password: ({ generatedPassword }) => generatedPassword,
    path_resolve_directory: () => '/home/e2e/.local/share/ravelbloom-desktop',
    path_join: ({ paths }) => paths.join('/'),
    vault_open: () => null,
    vault_load_client: () => {
      throw 'client not found';
    },
    vault_create_client: () => null,
    vault_get_store_record: () => null,
  };
  (window as unknown as { __RAVELBLOOM_HOST__: boolean }).__RAVELBLOOM_HOST__ = true;
  (window as unknown as { __RAVELBLOOM_BRIDGE__: unknown }).__RAVELBLOOM_BRIDGE__ = {
    invoke: async (operation: string, args: Record<string, unknown>) => {
      asked.push(operation);
      const handler = handlers[operation];
      if (!handler) throw `Command ${operation} not found`;
      return handler(args);
    },
  };
}

async function openFilledForm(page: Page, theme: 'dark' | 'light' = 'dark') {
  await page.addInitScript((t) => localStorage.setItem('theme', t), theme);
  await page.goto('/register?ref=FRIEND42');
  await page.getByText('Register your account and verify your email.').waitFor();
  await page.getByLabel('Email').fill('jane@example.com');
  await page.getByPlaceholder('Password', { exact: true }).fill('password1');
  await page.getByRole('checkbox').check();
}

const formValues = (page: Page) =>
  page.evaluate(() => {
    const value = (selector: string) => (document.querySelector(selector) as HTMLInputElement).value;
    return {
      email: value('input[type="email"]'),
      username: value('#register-username'),
      password: value('#register-password'),
      referral: value('input[placeholder="Optional"]'),
      agreed: (document.querySelector('input[type="checkbox"]') as HTMLInputElement).checked,
    };
  });

const FILLED = { email: 'jane@example.com', username: 'jane', password: 'password1', referral: 'FRIEND42', agreed: true };
const focusInside = (page: Page) => page.getByRole('dialog').evaluate((dialog) => dialog.contains(document.activeElement));

describe('UI documents from the registration form', () => {
  for (const theme of ['dark', 'light'] as const) {
    test(`inside the host (${theme}): the terms over the form, accessible, keyboard alone, the form untouched`, async () => {
      const { context, page } = await env.newPage();
      await page.setViewportSize({ width: 1280, height: 840 });
      await page.addInitScript(installFakeHost);
      await openFilledForm(page, theme);
      const pages = context.pages().length;

      const link = page.getByRole('link', { name: 'Terms of Service' });
      await link.focus();
      await page.keyboard.press('Enter');
      const dialog = page.getByRole('dialog', { name: 'Terms of Service' });
      await dialog.getByText(/^Last updated: /).waitFor();
      await dialog.getByRole('region').waitFor();
      await expectAccessible(page, `terms dialog (${theme})`);
      for (let i = 0; i < 8; i += 1) {
        await page.keyboard.press(i % 3 === 2 ? 'Shift+Tab' : 'Tab');
        expect(await focusInside(page)).toBe(true);
      }
      await page.keyboard.press('Escape');
      await dialog.waitFor({ state: 'detached' });
      expect(await link.evaluate((element) => element === document.activeElement)).toBe(true);

      await page.getByRole('link', { name: 'Privacy Policy' }).click();
      const privacy = page.getByRole('dialog', { name: 'Privacy Policy' });
      await privacy.getByText(/^Last updated: /).waitFor();
      await expectAccessible(page, `privacy dialog (${theme})`);
      await privacy.getByRole('button', { name: 'Close', exact: true }).click();
      await privacy.waitFor({ state: 'detached' });

      expect(await formValues(page)).toEqual(FILLED);
      expect(new URL(page.url()).pathname + new URL(page.url()).search).toBe('/register?ref=FRIEND42');
      expect(context.pages()).toHaveLength(pages);
      expect(await page.evaluate(() => (window as unknown as { __hostOperations: string[] }).__hostOperations)).not.toContain('opener_open_url');
    });
  }

  test('in a browser the link opens the terms in a new tab and the form stays as it was', async () => {
    const { context, page } = await env.newPage();
    await openFilledForm(page);
    const opened = context.waitForEvent('page');
    await page.getByRole('link', { name: 'Terms of Service' }).click();
    const tab = await opened;
    await tab.waitForURL((url) => url.pathname === '/terms');
    expect(await tab.evaluate(() => window.opener)).toBeNull();
    expect(await page.getByRole('dialog').count()).toBe(0);
    expect(await formValues(page)).toEqual(FILLED);
  });
});
