// The payment dialog and the connect dialog in a real browser against the stand-in, opened
// from the open-payments test page: keyboard alone, focus kept inside, the accessibility check.
import { beforeAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { expectAccessible, pageApi as api, signInByApi, useE2e, watchConsole } from './harness';
import { buildPaymentHarness, PAYMENT_HARNESS_PATH } from './paymentPages';

const env = useE2e();
beforeAll(() => buildPaymentHarness(), 300_000);

/** A boost purchase through the catalog calls, as the catalog screen makes it. */
async function createBoostIntent(page: Page): Promise<{ id: string }> {
  const boosts = await api(page, 'GET', '/client/boosts');
  const methods = await api(page, 'GET', '/client/payment-methods');
  // The demo account already holds some boosts; an equal or weaker one cannot be bought again.
  const boost = (boosts.items ?? boosts).find((b: { purchaseEligibility?: { canBuy?: boolean } }) => b.purchaseEligibility?.canBuy);
  const method = (methods.items ?? methods)[0];
  return api(page, 'POST', '/purchase/boost', { boostKey: boost.key, paymentTokenId: method.token?.id ?? method.id });
}

async function openHarness(page: Page) {
  await page.goto('/login');
  await signInByApi(page);
  const intent = await createBoostIntent(page);
  await page.goto(PAYMENT_HARNESS_PATH);
  await page.getByRole('heading', { name: 'Boost Payment' }).waitFor();
  return intent;
}

async function focusedName(page: Page): Promise<string> {
  return page.evaluate(() => {
    const el = document.activeElement as HTMLElement | null;
    return (el?.getAttribute('aria-label') || el?.textContent || '').trim();
  });
}

/** Presses Tab until the element named `name` has the focus; fails after `limit` presses. */
async function tabTo(page: Page, name: string, limit = 40) {
  for (let i = 0; i < limit; i++) {
    await page.keyboard.press('Tab');
    if ((await focusedName(page)) === name) return;
  }
  throw new Error(`Tab never reached ${name}`);
}

async function focusInside(page: Page, dialogName: string): Promise<boolean> {
  return page.getByRole('dialog', { name: dialogName }).evaluate((dialog) => dialog.contains(document.activeElement));
}

describe('payment dialog in the browser', () => {
  test('opens from its summary card with the keyboard, keeps focus inside and passes the accessibility check', async () => {
    await env.sim.reset();
    const { page } = await env.newPage();
    const problems = watchConsole(page);
    await openHarness(page);
    await expectAccessible(page, 'open payments');

    await tabTo(page, 'Pay Now');
    await page.keyboard.press('Enter');
    const dialog = page.getByRole('dialog', { name: 'Payment' });
    await dialog.waitFor();
    expect(await dialog.getByRole('button', { name: 'Connect Wallet' }).isEnabled()).toBe(true);
    expect(await dialog.getByText('Not connected').isVisible()).toBe(true);
    await expectAccessible(page, 'payment dialog');

    for (let i = 0; i < 8; i++) {
      await page.keyboard.press(i % 3 === 2 ? 'Shift+Tab' : 'Tab');
      expect(await focusInside(page, 'Payment')).toBe(true);
    }
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    expect(await focusedName(page)).toBe('Pay Now');
    expect(problems.filter((p) => p.kind === 'pageerror')).toEqual([]);
  });

  test('"Connect Wallet" opens our connect dialog: no browser wallet here, the remote wallet offered, keyboard and accessibility', async () => {
    await env.sim.reset();
    const { page } = await env.newPage();
    await openHarness(page);
    await page.getByRole('button', { name: 'Pay Now' }).click();
    await page.getByRole('dialog', { name: 'Payment' }).waitFor();
    await page.getByRole('button', { name: 'Connect Wallet' }).focus();
    await page.keyboard.press('Enter');

    const connect = page.getByRole('dialog', { name: 'Connect Wallet' });
    await connect.waitFor();
    expect(await connect.getByText('No wallet found in this browser.').isVisible()).toBe(true);
    expect(await connect.getByRole('button', { name: 'Remote wallet (WalletConnect)' }).isVisible()).toBe(true);
    expect(await focusInside(page, 'Connect Wallet')).toBe(true);
    await expectAccessible(page, 'connect dialog');

    for (let i = 0; i < 5; i++) {
      await page.keyboard.press('Tab');
      expect(await focusInside(page, 'Connect Wallet')).toBe(true);
    }
    await page.keyboard.press('Escape');
    await connect.waitFor({ state: 'detached' });
    expect(await page.getByRole('dialog', { name: 'Payment' }).isVisible()).toBe(true);
    expect(await focusInside(page, 'Payment')).toBe(true);
    // Nothing was paid or authorized by opening and closing the dialogs.
    expect((await env.sim.requests()).filter((r) => r.method === 'POST' && r.path.includes('/purchase/pi'))).toEqual([]);
  });

  test('"Close" removes the dialog at once and the open payments are read again', async () => {
    await env.sim.reset();
    const { page } = await env.newPage();
    await openHarness(page);
    await page.getByRole('button', { name: 'Pay Now' }).click();
    await page.getByRole('dialog', { name: 'Payment' }).waitFor();
    await env.sim.clearRequests();
    const refreshed = page.waitForResponse((response) => response.url().endsWith('/api/payments/me'));
    await page.getByRole('button', { name: 'Close', exact: true }).click();
    expect(await page.getByRole('dialog', { name: 'Payment' }).count()).toBe(0);
    await refreshed;
    expect(await env.sim.requestCount('/payments/me')).toBeGreaterThanOrEqual(1);
  });

  test('the wallet kit is its own chunk: never loaded by the sign-in page, loaded with the signed-in frame', async () => {
    await env.sim.reset();
    const { page } = await env.newPage();
    const scripts: string[] = [];
    page.on('request', (request) => {
      if (request.resourceType() === 'script') scripts.push(new URL(request.url()).pathname);
    });
    const walletChunks = () => scripts.filter((path) => /\/assets\/(WalletProvider|walletConfig)-[\w-]+\.js$/.test(path));
    await page.goto('/login');
    await page.getByRole('button', { name: 'Log In' }).waitFor();
    expect(walletChunks()).toEqual([]);

    await signInByApi(page);
    await page.goto('/');
    await page.getByRole('button', { name: 'Logout' }).waitFor();
    expect(walletChunks().map((path) => path.replace(/-[\w-]+\.js$/, ''))).toEqual(expect.arrayContaining(['/assets/WalletProvider', '/assets/walletConfig']));
  });
});
