// Packages and boosts in Chromium against the service stand-in: a downgrade made with the
// keyboard alone through the confirmation modal and the password, its refund notice leading to
// the withdrawals; the accessibility of both sections and the modal; and what the screen shows
// when the service fails or is slow.
import { beforeEach, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { DEMO_PASSWORD, expectAccessible, openSignedInTab, tabTo, useE2e, type TestUser } from './harness';

const env = useE2e();
// Each test is a whole user flow; on a busy machine it can take well over a minute.
const FLOW_MS = 180_000;

beforeEach(() => env.sim.reset());

const openTab = (tab: string, user?: TestUser) => openSignedInTab(env, tab, { user });

const planCard = (page: Page, name: string) => page.getByRole('article', { name });
const planButton = (page: Page, name: string) => planCard(page, name).locator('.catalog-card__button');
const sidebarPackage = (page: Page) => page.locator('.sidebar__package-text');

describe('package downgrade', () => {
  test('by keyboard alone: the modal, the password once, the refund notice and "View Withdrawals"', async () => {
    // The demo account holds Premium (500 USDT) and has a withdrawal address.
    const page = await openTab('packages');
    await expect.poll(() => planButton(page, 'Starter').innerText()).toBe('Downgrade');
    await expectAccessible(page, 'packages section');

    await tabTo(page, planButton(page, 'Starter'));
    await page.keyboard.press('Enter');
    const modal = page.getByRole('dialog', { name: 'Confirm downgrade' });
    await modal.waitFor();
    await expectAccessible(page, 'downgrade modal');
    // The focus starts inside and stays inside.
    for (let i = 0; i < 4; i += 1) {
      await page.keyboard.press('Tab');
      expect(await modal.evaluate((box) => box.contains(document.activeElement))).toBe(true);
    }
    await page.keyboard.press('Escape');
    await modal.waitFor({ state: 'detached' });
    expect(await env.sim.requestCount('/purchase/package')).toBe(0);

    await tabTo(page, planButton(page, 'Starter'));
    await page.keyboard.press('Enter');
    await tabTo(page, modal.getByRole('button', { name: 'Confirm Downgrade' }));
    await page.keyboard.press('Enter');
    const password = page.getByRole('dialog', { name: 'Password Confirmation' });
    await password.getByLabel('Account password').waitFor();
    await password.getByLabel('Account password').focus();
    await page.keyboard.type(DEMO_PASSWORD);
    await page.keyboard.press('Enter');

    const notice = page.getByRole('dialog', { name: 'Package downgraded' });
    await notice.waitFor();
    expect(await notice.innerText()).toContain('A refund withdrawal request was created for the difference.');
    expect((await env.sim.requests('/purchase/package')).map((r) => r.status)).toEqual([200]);
    await expect.poll(() => sidebarPackage(page).innerText()).toBe('Starter · 100 USDT · 8% reward');
    await expect.poll(() => planButton(page, 'Starter').innerText()).toBe('Current Package');

    await tabTo(page, notice.getByRole('button', { name: 'View Withdrawals' }));
    await page.keyboard.press('Enter');
    await page.getByRole('heading', { name: 'Withdrawals', level: 1 }).waitFor();
  }, FLOW_MS);
});

describe('boosts section', () => {
  test('shows the active boosts and the offers by category, and passes the accessibility check', async () => {
    const page = await openTab('boosts');
    await planCard(page, 'Five Fingers').waitFor();
    expect(await page.locator('.list-row', { hasText: 'Two Fingers' }).innerText()).toContain('2x taps');
    expect(await planButton(page, 'Two Fingers').isDisabled()).toBe(true);
    expect(await planCard(page, 'Two Fingers').innerText()).toContain('You already have an equal or stronger boost active.');
    expect(await planButton(page, 'Five Fingers').innerText()).toBe('Purchase');
    await expectAccessible(page, 'boosts section');
  }, FLOW_MS);
});

describe('when the service fails', () => {
  test('a list the service cannot give shows a clear message, and a slow one shows that it is loading', async () => {
    const page = await openTab('dashboard');
    await page.getByRole('navigation', { name: 'Main' }).waitFor();
    let release: () => void = () => undefined;
    const held = new Promise<void>((resolve) => (release = resolve));
    await page.route('**/api/client/packages', async (route) => {
      await held;
      await route.fulfill({ status: 503, contentType: 'application/json', body: JSON.stringify({ message: 'upstream down', code: 'service_unavailable' }) });
    });
    await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Packages' }).click();
    await page.getByText('Loading packages...').waitFor();
    release();
    await page.getByRole('alert').filter({ hasText: 'Something went wrong. Please try again later.' }).waitFor();
    await page.getByText('No packages available.').waitFor();
  }, FLOW_MS);

  test('a purchase whose fresh check fails ends in a notice, and nothing is created', async () => {
    const page = await openTab('packages');
    await expect.poll(() => planButton(page, 'Elite').isEnabled()).toBe(true);
    await page.route('**/api/client/packages', (route) => route.fulfill({ status: 500, contentType: 'application/json', body: '{"message":"boom"}' }));
    await planButton(page, 'Elite').click();
    const notice = page.getByRole('dialog', { name: 'Could not check package' });
    await notice.waitFor();
    expect(await notice.innerText()).toContain('Something went wrong. Please try again later.');
    expect(await env.sim.requestCount('/purchase/package')).toBe(0);
  }, FLOW_MS);
});
