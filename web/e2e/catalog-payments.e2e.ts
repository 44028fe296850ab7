// Buying from the catalog in Chromium, paid with the injected test wallet on the stand-in's local
// chains: a first package activated without a password and paid; an upgrade that asks for the
// password once, is paid and shows on the dashboard and the sidebar; a second press while a
// payment is pending reopens it; a boost that shows under Active Boosts and changes the tap screen.
import { beforeEach, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { createUser, openSignedInTab, useE2e, type TestUser } from './harness';
import { installTestWallet } from './testWallet';

const env = useE2e({ chains: true });
// Paying waits for the wallet, the local chain and the stand-in's check of the transfer.
const FLOW_MS = 300_000;
const SETTLE_MS = 60_000;

beforeEach(() => env.sim.reset());

const freshUser = () => createUser(env.sim, 'buyer');

function openTab(tab: string, user: TestUser, accountIndex: number) {
  return openSignedInTab(env, tab, {
    user,
    readyText: 'Welcome back,',
    prepare: (_page, context) => installTestWallet(context, { account: env.chains.accounts[accountIndex], chains: env.chains.chains, initialChainId: 56 }),
  });
}
const card = (page: Page, name: string) => page.getByRole('article', { name });
const cardButton = (page: Page, name: string) => card(page, name).locator('.catalog-card__button');
const paymentDialog = (page: Page) => page.getByRole('dialog', { name: 'Payment' });
const sidebar = (page: Page) => page.getByRole('navigation', { name: 'Main' });
const sidebarPackage = (page: Page) => page.locator('.sidebar__package-text');

/** Pays the open payment dialog with the test wallet, connecting it first when needed. */
async function payOpenDialog(page: Page) {
  const dialog = paymentDialog(page);
  await dialog.waitFor();
  if (await dialog.getByRole('button', { name: 'Connect Wallet' }).isVisible()) {
    await dialog.getByRole('button', { name: 'Connect Wallet' }).click();
    await page.getByRole('dialog', { name: 'Connect Wallet' }).getByRole('button', { name: 'Ravelbloom Test Wallet' }).click();
  }
  await dialog.getByRole('button', { name: 'Pay Now' }).click();
  await dialog.waitFor({ state: 'detached', timeout: SETTLE_MS });
}

/** The newest payment intent of the signed-in user, once the stand-in has checked it on the chain. */
async function settledNewestIntent(page: Page) {
  const newest = await page.evaluate(async () => {
    const response = await fetch('/api/payments/me', { headers: { Authorization: `Bearer ${sessionStorage.getItem('ravelbloom_web_access_token')}` } });
    const items = await response.json();
    return (items.items ?? items)[0];
  });
  return env.sim.settledPaymentIntent(newest.id);
}

describe('buying packages', () => {
  test('activates a first package without a password and pays it; upgrades with the password asked once and pays', async () => {
    const user = await freshUser();
    const page = await openTab('packages', user, 0);
    await expect.poll(() => cardButton(page, 'Starter').innerText()).toBe('Activate Starter');
    await expect.poll(() => cardButton(page, 'Starter').isEnabled()).toBe(true);

    await cardButton(page, 'Starter').click();
    await paymentDialog(page).waitFor();
    expect(await paymentDialog(page).innerText()).toContain('100 USDT (BNB Smart Chain)');
    expect(await page.getByRole('dialog', { name: 'Password Confirmation' }).count()).toBe(0);
    await payOpenDialog(page);
    expect((await settledNewestIntent(page)).status).toBe('confirmed');
    await expect.poll(() => sidebarPackage(page).innerText(), { timeout: SETTLE_MS }).toBe('Starter · 100 USDT · 8% reward');
    await expect.poll(() => cardButton(page, 'Premium').innerText(), { timeout: SETTLE_MS }).toBe('Upgrade');
    expect(await env.sim.requestCount('/me/app-lock/password-unlock')).toBe(0);

    await cardButton(page, 'Premium').click();
    const password = page.getByRole('dialog', { name: 'Password Confirmation' });
    await password.getByLabel('Account password').fill(user.password);
    await password.getByRole('button', { name: 'Confirm', exact: true }).click();
    await paymentDialog(page).waitFor();
    // An upgrade costs the difference.
    expect(await paymentDialog(page).innerText()).toContain('400 USDT (BNB Smart Chain)');
    await payOpenDialog(page);
    const upgrade = await settledNewestIntent(page);
    expect([upgrade.status, upgrade.packageChangeKind]).toEqual(['confirmed', 'upgrade']);
    expect(await env.sim.requestCount('/me/app-lock/password-unlock')).toBe(1);

    await expect.poll(() => sidebarPackage(page).innerText(), { timeout: SETTLE_MS }).toBe('Premium · 500 USDT · 10% reward');
    await sidebar(page).getByRole('button', { name: 'Dashboard' }).click();
    await expect.poll(() => page.locator('main').innerText(), { timeout: SETTLE_MS }).toContain('Premium');
  }, FLOW_MS);

  test('a second press while a payment is pending opens that payment instead of a new one', async () => {
    const user = await freshUser();
    const page = await openTab('packages', user, 1);
    await expect.poll(() => cardButton(page, 'Starter').isEnabled()).toBe(true);
    await cardButton(page, 'Starter').click();
    await paymentDialog(page).waitFor();
    // The close icon leaves without refreshing: the cached list still offers the activation.
    await paymentDialog(page).getByRole('button', { name: 'Close payment modal' }).click();
    await paymentDialog(page).waitFor({ state: 'detached' });
    expect(await cardButton(page, 'Starter').innerText()).toBe('Activate Starter');

    await cardButton(page, 'Starter').click();
    await paymentDialog(page).waitFor();
    expect(await paymentDialog(page).innerText()).toContain('100 USDT (BNB Smart Chain)');
    const purchases = (await env.sim.requests()).filter((r) => r.method === 'POST' && r.path === '/purchase/package');
    expect(purchases.map((r) => r.status)).toEqual([200]);
    const reads = (await env.sim.requests()).filter((r) => r.method === 'GET' && /^\/purchase\/pi/.test(r.path));
    expect(reads.map((r) => r.status)).toEqual([200]);
    // The fresh read also told the list: the banner now names the pending payment.
    await page.keyboard.press('Escape');
    await page.getByText('You already have a pending payment. You can continue it or cancel it from Activity.').waitFor();
  }, FLOW_MS);
});

describe('buying boosts', () => {
  test('a paid multifinger boost shows under Active Boosts and each press on the tap screen counts its fingers', async () => {
    const user = await freshUser();
    const page = await openTab('boosts', user, 2);
    await expect.poll(() => cardButton(page, 'Five Fingers').isEnabled()).toBe(true);
    await cardButton(page, 'Five Fingers').click();
    await paymentDialog(page).waitFor();
    expect(await paymentDialog(page).innerText()).toContain('40 USDT (BNB Smart Chain)');
    await payOpenDialog(page);
    expect((await settledNewestIntent(page)).status).toBe('confirmed');
    const activeRow = page.locator('.list-row', { hasText: 'Five Fingers' });
    await activeRow.waitFor({ timeout: SETTLE_MS });
    expect(await activeRow.innerText()).toContain('5x taps');
    expect(await activeRow.innerText()).toContain('Multifinger · Expires');

    await sidebar(page).getByRole('button', { name: 'Tap to Earn' }).click();
    const remaining = page.getByTestId('tap-remaining');
    await remaining.waitFor();
    const before = Number((await remaining.innerText()).replace(/\D/g, ''));
    await page.getByTestId('tap-button').click();
    await expect.poll(async () => Number((await remaining.innerText()).replace(/\D/g, ''))).toBe(before - 5);
    // The one press reaches the stand-in as five taps, and all five are honoured.
    await expect
      .poll(async () => {
        const { items } = await env.sim.control<{ items: { batches: { rawTapCount: number; acceptedHits: number }[] }[] }>('GET', `/tap-sessions?email=${encodeURIComponent(user.email)}`);
        return items.flatMap((s) => s.batches).map((b) => [b.rawTapCount, b.acceptedHits]);
      }, { timeout: 15_000 })
      .toEqual([[5, 5]]);
  }, FLOW_MS);
});
