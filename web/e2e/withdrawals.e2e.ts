// The withdrawals tab in Chromium against the service stand-in: the address set with one
// password confirmation, a network change, an address change that waits its period (on the
// stand-in's clock) or is cancelled, refused addresses that leave nothing saved, the profile
// and two-factor preconditions, the keyboard alone, and a service that does not answer.
import { beforeEach, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { totpCode } from './access-totp';
import { DEMO_EMAIL, DEMO_PASSWORD, createUser, expectAccessible, openSignedInTab, pageApi, tabTo, useE2e, type TestUser } from './harness';

const env = useE2e();
const FLOW_TIMEOUT_MS = 180_000;
// EIP-55 test vectors: a checksummed address, and the same one with one letter's case flipped.
const CHECKSUMMED = '0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed';
const SECOND_ADDRESS = '0xfB6916095ca1df60bB79Ce92cE3Ea74c37c5d359';
const BAD_CHECKSUM = '0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAeD';

beforeEach(() => env.sim.reset());

const freshUser = (options: { twoFactor?: boolean } = {}) => createUser(env.sim, 'withdrawer', options);

async function openWallet(user: TestUser = { email: DEMO_EMAIL, password: DEMO_PASSWORD }) {
  let page: Page;
  if (user.secret) {
    ({ page } = await env.newPage());
    await page.setViewportSize({ width: 1280, height: 840 });
    await page.goto('/login');
    await signInWithCode(page, user.email, user.password, user.secret);
    await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Withdrawals' }).click();
  } else {
    page = await openSignedInTab(env, 'wallet', { user });
  }
  await page.getByRole('heading', { name: 'Withdrawal Address' }).waitFor();
  return page;
}
/** Signs in on the sign-in page, answering the second factor as an authenticator app would. */
async function signInWithCode(page: Page, email: string, password: string, secret: string) {
  await page.getByLabel('Email').fill(email);
  await page.getByLabel('Password', { exact: true }).fill(password);
  await page.getByRole('button', { name: 'Log In' }).click();
  await page.getByRole('heading', { name: 'Two-Factor Code' }).waitFor();
  await page.getByPlaceholder('------').fill(totpCode(secret, await env.sim.clockNow()));
  await page.getByRole('button', { name: 'Verify' }).click();
  await page.waitForURL((url) => url.pathname === '/');
  // That code's time step is spent: the next code comes from the next step.
  await env.sim.advanceClock(30_000);
}

/** The signed-in user's own view of the stand-in's state. */
const apiGet = (page: Page, path: string) => pageApi(page, 'GET', path);

async function confirmPassword(page: Page, password: string, reason: string) {
  const dialog = page.getByRole('dialog');
  await dialog.getByText(reason).waitFor();
  await dialog.getByLabel('Account password').fill(password);
  await dialog.getByRole('button', { name: 'Confirm' }).click();
  await dialog.waitFor({ state: 'detached' });
}

const addressCard = (page: Page) => page.locator('section', { has: page.getByRole('heading', { name: 'Withdrawal Address', level: 2 }) });
const sourceButton = (page: Page, title: string) => page.getByRole('article', { name: title }).getByRole('button');
const SETTINGS_REASON = 'Confirm your identity before changing withdrawal settings.';
const WITHDRAWAL_REASON = 'Confirm your password before requesting a withdrawal.';

describe('withdrawal address', () => {
  test('set once with the password, network moved, a change cancelled and another applied after the waiting period', async () => {
    const user = await freshUser();
    const page = await openWallet(user);
    await page.getByText('No Address Added').waitFor();
    const select = page.getByLabel('Withdrawal network');
    // The stand-in also offers Polygon; only the two supported chains are offered.
    expect(await select.locator('option').allTextContents()).toEqual(['BNB Smart Chain', 'Ethereum']);
    // Drawn in the screen's own look with its arrow, not as the toolkit's grey button.
    expect(await select.evaluate((element) => getComputedStyle(element).appearance)).toBe('none');
    expect(await select.locator('xpath=..').locator('svg.select-box__icon').count()).toBe(1);
    await page.getByLabel('Withdrawal address').fill(CHECKSUMMED);
    await page.getByRole('button', { name: 'Set Withdrawal Address' }).click();
    await confirmPassword(page, user.password, SETTINGS_REASON);
    await page.getByText('Address Added', { exact: true }).waitFor();
    await addressCard(page).getByText(CHECKSUMMED).waitFor();
    expect(await page.getByLabel('Request new withdrawal address').inputValue()).toBe('');
    expect(await page.getByRole('button', { name: 'Network Selected' }).isDisabled()).toBe(true);

    await select.selectOption({ label: 'Ethereum' });
    await page.getByRole('button', { name: 'Update Withdrawal Network' }).click();
    await page.getByRole('button', { name: 'Network Selected' }).waitFor();
    await addressCard(page).getByText('Network: Ethereum').first().waitFor();
    expect((await apiGet(page, '/me/withdrawal-wallet')).walletChainKey).toBe('ethereum');

    await page.getByLabel('Request new withdrawal address').fill(SECOND_ADDRESS);
    await page.getByRole('button', { name: 'Request Address Change' }).click();
    const pending = page.getByRole('group', { name: 'Pending address change' });
    await pending.getByText(SECOND_ADDRESS).waitFor();
    await pending.getByText(/^Available at: /).waitFor();
    expect(await page.getByRole('button', { name: 'Request Address Change' }).isDisabled()).toBe(true);
    await expectAccessible(page, 'withdrawals with a pending address change');
    await pending.getByRole('button', { name: 'Cancel Request' }).click();
    await pending.waitFor({ state: 'detached' });
    expect((await apiGet(page, '/me/withdrawal-wallet')).pendingRequest).toBeNull();
    // The unlock token of the first confirmation covered every later change.
    expect(await env.sim.requestCount('/me/app-lock/password-unlock')).toBe(1);

    await page.getByLabel('Request new withdrawal address').fill(SECOND_ADDRESS);
    await page.getByRole('button', { name: 'Request Address Change' }).click();
    await pending.waitFor();
    const { walletChangeWaitMs } = await env.sim.control<{ walletChangeWaitMs: number }>('GET', '/config');
    await env.sim.advanceClock(walletChangeWaitMs + 1000);
    await page.reload();
    await addressCard(page).getByText(SECOND_ADDRESS).waitFor();
    expect(await pending.count()).toBe(0);
  }, FLOW_TIMEOUT_MS);

  test('a malformed or wrongly checksummed address shows its error and nothing is saved', async () => {
    const page = await openWallet();
    const saved = await apiGet(page, '/me/withdrawal-wallet');
    const field = page.getByLabel('Request new withdrawal address');
    const alert = addressCard(page).getByRole('alert');
    let confirmed = false;
    for (const [typed, message] of [
      ['0xnot-an-address', /valid wallet address/i],
      [BAD_CHECKSUM, /checksum/i],
    ] as const) {
      await env.sim.clearRequests();
      await field.fill(typed);
      await page.getByRole('button', { name: 'Request Address Change' }).click();
      if (!confirmed) await confirmPassword(page, DEMO_PASSWORD, SETTINGS_REASON);
      confirmed = true;
      await expect.poll(() => alert.innerText()).toMatch(message);
      expect((await env.sim.requests('/me/withdrawal-wallet/change-request')).map((r) => [r.method, r.status])).toEqual([['POST', 400]]);
      expect(await field.inputValue()).toBe(typed);
      const now = await apiGet(page, '/me/withdrawal-wallet');
      expect([now.walletAddress, now.walletChainKey, now.pendingRequest]).toEqual([saved.walletAddress, saved.walletChainKey, null]);
    }
    await expectAccessible(page, 'withdrawals with an address error');
  }, FLOW_TIMEOUT_MS);
});

describe('withdrawal requests', () => {
  test('an incomplete profile blocks the package source but not the free one, requested with the keyboard alone', async () => {
    await env.sim.configure({ freeRewardMinPoints: 0 });
    await env.sim.control('POST', '/users/profile', { email: DEMO_EMAIL, firstName: '', dateOfBirth: '' });
    const page = await openWallet();
    await page.getByText('Add your first name, last name, nickname, and date of birth before withdrawing. Missing: first name, date of birth.').waitFor();
    const packageSource = page.getByRole('article').filter({ hasText: 'Available package reward' }).filter({ hasText: 'Eligible' }).first();
    await packageSource.waitFor();
    expect(await packageSource.getByRole('button').isDisabled()).toBe(true);
    const free = sourceButton(page, 'Free Mode Reward');
    expect(await free.isDisabled()).toBe(false);
    await expectAccessible(page, 'withdrawals with an incomplete profile');

    await tabTo(page, free);
    await page.keyboard.press('Enter');
    const dialog = page.getByRole('dialog');
    await dialog.getByText(WITHDRAWAL_REASON).waitFor();
    // The focus moves into the dialog's password field and Tab keeps it inside.
    expect(await dialog.getByLabel('Account password').evaluate((el) => el === document.activeElement)).toBe(true);
    for (let i = 0; i < 5; i += 1) {
      await page.keyboard.press('Tab');
      expect(await dialog.evaluate((el) => el.contains(document.activeElement))).toBe(true);
    }
    await tabTo(page, dialog.getByLabel('Account password'));
    await page.keyboard.type(DEMO_PASSWORD);
    await page.keyboard.press('Enter');
    const recent = page.locator('section', { has: page.getByRole('heading', { name: 'Recent Withdrawals' }) });
    await recent.getByText('Free Reward Withdrawal').waitFor();
    const list = await apiGet(page, '/me/withdrawals?page=1&pageSize=8');
    expect(list.items.map((w: { sourceType: string }) => w.sourceType)).toEqual(['free_mode_reward']);
  }, FLOW_TIMEOUT_MS);

  test('with two-factor on, five digits keep the buttons off and the right code lets the withdrawal through', async () => {
    await env.sim.configure({ freeRewardMinPoints: 0 });
    const user = await freshUser({ twoFactor: true });
    const page = await openWallet(user);
    await page.getByLabel('Withdrawal address').fill(CHECKSUMMED);
    await page.getByRole('button', { name: 'Set Withdrawal Address' }).click();
    await confirmPassword(page, user.password, SETTINGS_REASON);
    const free = sourceButton(page, 'Free Mode Reward');
    const code = page.getByLabel('Google Authenticator code');
    await code.fill('12345');
    await expect.poll(() => page.getByText('Ready', { exact: true }).count()).toBe(1);
    expect(await free.isDisabled()).toBe(true);

    await code.fill(totpCode(user.secret!, await env.sim.clockNow()));
    await expect.poll(() => free.isDisabled()).toBe(false);
    await free.click();
    const recent = page.locator('section', { has: page.getByRole('heading', { name: 'Recent Withdrawals' }) });
    await recent.getByText('Free Reward Withdrawal').waitFor();
    expect(await code.inputValue()).toBe('');
    const posts = (await env.sim.requests('/me/withdrawals')).filter((r) => r.method === 'POST');
    expect(posts.map((r) => r.status)).toEqual([200]);
  }, FLOW_TIMEOUT_MS);
});

test('a service that does not answer shows a clear message in each card', async () => {
  const page = await openWallet();
  await env.sim.control('POST', '/failures', {
    rules: ['/me/withdrawal-wallet', '/me/withdrawals/eligibility', '/me/withdrawals'].map((path) => ({ path, method: 'GET' })),
  });
  await page.reload();
  await page.getByRole('heading', { name: 'Withdrawal Address' }).waitFor();
  await expect.poll(() => page.getByRole('alert').allInnerTexts(), { timeout: 20_000 }).toEqual(
    expect.arrayContaining([expect.stringMatching(/unavailable|try again/i)]),
  );
  await expect.poll(() => page.locator('.error-notice').count(), { timeout: 20_000 }).toBe(3);
  await page.getByText('No eligible withdrawal sources yet.').waitFor();
  expect(await page.getByText('Loading withdrawals...').count()).toBe(0);
  await expectAccessible(page, 'withdrawals with the service down');
  await env.sim.control('DELETE', '/failures');
}, FLOW_TIMEOUT_MS);
