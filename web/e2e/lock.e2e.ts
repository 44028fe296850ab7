// App Lock and identity confirmation in a real browser against the stand-in:
// turning the lock on, locking, unlocking with the account password, and the
// one confirmation that covers several sensitive actions while it is fresh.
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { DEMO_PASSWORD, signInByApi, useE2e } from './harness';

const env = useE2e();
const UNLOCK_PATH = '/me/app-lock/password-unlock';

async function openSettings(page: Page) {
  await page.goto('/login');
  await signInByApi(page);
  await page.goto('/#settings');
  await page.getByRole('heading', { name: 'Password Protection' }).waitFor();
}

async function expectNoDialog(page: Page) {
  expect(await page.getByRole('dialog').count()).toBe(0);
}

describe('App Lock', () => {
  test('confirms once for several changes, locks now, refuses a wrong password and unlocks with the right one', async () => {
    await env.sim.reset();
    const { page } = await env.newPage();
    await openSettings(page);
    await env.sim.clearRequests();

    await page.getByRole('button', { name: 'Enable App Lock' }).click();
    const dialog = page.getByRole('dialog');
    await dialog.getByText('Confirm this security change.').waitFor();
    await dialog.getByLabel('Account password').fill(DEMO_PASSWORD);
    await dialog.getByRole('button', { name: 'Confirm' }).click();
    await page.getByText('App Lock enabled.').waitFor();
    await expectNoDialog(page);

    // The unlock token is fresh: the next sensitive changes ask nothing.
    await page.getByRole('button', { name: 'Disable App Lock' }).click();
    await page.getByText('App Lock disabled.').waitFor();
    await expectNoDialog(page);
    await page.getByRole('button', { name: 'Enable App Lock' }).click();
    await page.getByText('App Lock enabled.').waitFor();
    await expectNoDialog(page);
    expect(await env.sim.requestCount(UNLOCK_PATH)).toBe(1);

    await page.getByRole('button', { name: 'Lock Now' }).click();
    await page.getByRole('heading', { name: 'Ravelbloom Locked' }).waitFor();
    expect(await page.evaluate(() => sessionStorage.getItem('ravelbloom_web_app_unlock'))).toBeNull();
    expect(await page.getByRole('heading', { name: 'Password Protection' }).count()).toBe(0);

    const field = page.getByLabel('Account password');
    await field.fill('not-the-password');
    await page.getByRole('button', { name: 'Unlock Application' }).click();
    await expect.poll(() => page.getByRole('alert').innerText()).toBe('Incorrect account password.');
    expect(await field.inputValue()).toBe('');
    await page.getByRole('heading', { name: 'Ravelbloom Locked' }).waitFor();

    await field.fill(DEMO_PASSWORD);
    await page.getByRole('button', { name: 'Unlock Application' }).click();
    await page.getByRole('heading', { name: 'Password Protection' }).waitFor();

    // Unlocking at the lock screen also counts as a recent confirmation.
    await page.getByRole('button', { name: 'Disable App Lock' }).click();
    await page.getByText('App Lock disabled.').waitFor();
    await expectNoDialog(page);
    expect(await env.sim.requestCount(UNLOCK_PATH)).toBe(3);
  });

  test('a new document starts locked, five idle minutes lock again, and a stale unlock asks anew', async () => {
    await env.sim.reset();
    const { page } = await env.newPage();
    await page.clock.install();
    await openSettings(page);
    await page.getByRole('button', { name: 'Enable App Lock' }).click();
    await page.getByRole('dialog').getByLabel('Account password').fill(DEMO_PASSWORD);
    await page.getByRole('dialog').getByRole('button', { name: 'Confirm' }).click();
    await page.getByText('App Lock enabled.').waitFor();

    await page.reload();
    await page.getByRole('heading', { name: 'Ravelbloom Locked' }).waitFor();
    await unlock(page);

    // The lock screen's unlock counts as a fresh confirmation.
    await page.getByRole('button', { name: 'Disable App Lock' }).click();
    await page.getByText('App Lock disabled.').waitFor();
    await page.getByRole('button', { name: 'Enable App Lock' }).click();
    await page.getByText('App Lock enabled.').waitFor();
    await expectNoDialog(page);

    // Five idle minutes in front of the window lock it again.
    await page.clock.fastForward('05:30');
    await page.getByRole('heading', { name: 'Ravelbloom Locked' }).waitFor();
    await unlock(page);

    // By the page's clock that unlock token has already run out, so the next change asks; cancel it.
    await page.getByRole('button', { name: 'Disable App Lock' }).click();
    await page.getByRole('dialog').getByText('Confirm this security change.').waitFor();
    await page.getByRole('dialog').getByRole('button', { name: 'Cancel' }).click();
    await expect.poll(() => page.getByRole('alert').innerText()).toBe('Identity confirmation was cancelled.');
    await page.getByRole('button', { name: 'Lock Now' }).waitFor();
  });
});

async function unlock(page: Page) {
  await page.getByLabel('Account password').fill(DEMO_PASSWORD);
  await page.getByRole('button', { name: 'Unlock Application' }).click();
  await page.getByRole('heading', { name: 'Password Protection' }).waitFor();
}
