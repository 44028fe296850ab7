// Profile and settings in a real browser against the stand-in: two-factor set-up and sign-in
// with it, a password change that ends the recent identity confirmation, preferences that
// apply the theme, and a filled profile that lifts the withdrawal precondition.
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { totpCode } from './access-totp';
import { DEMO_PASSWORD, expectAccessible, pageApi, signInByApi, useE2e } from './harness';

const env = useE2e();

async function openTab(page: Page, tab: 'settings' | 'profile', heading: string, email?: string, password?: string) {
  await page.goto('/login');
  await signInByApi(page, email, password);
  await page.goto(`/#${tab}`);
  await page.getByRole('heading', { name: heading }).waitFor();
}

/** Moves the focus with Tab alone until the element with this accessible name has it. */
async function tabTo(page: Page, name: string) {
  for (let i = 0; i < 80; i++) {
    await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => {
      const el = document.activeElement as HTMLElement | null;
      if (!el) return '';
      const labelled = el.id ? document.querySelector(`label[for="${CSS.escape(el.id)}"]`)?.textContent : null;
      return (el.getAttribute('aria-label') || labelled || el.textContent || '').trim();
    });
    if (focused.startsWith(name)) return;
  }
  throw new Error(`Tab never reached ${name}`);
}

/** The signed-in user's own view of the stand-in's state. */
const apiGet = (page: Page, path: string) => pageApi(page, 'GET', path);

describe('profile and settings', () => {
  test('sets up two-factor with the shown secret, then signs out and back in with a code', async () => {
    await env.sim.reset();
    const email = 'twofactor@example.com';
    await env.sim.createUser({ email, password: 'password-2fa' });
    const { page } = await env.newPage();
    await openTab(page, 'settings', 'Two-Factor Authentication', email, 'password-2fa');

    await page.getByRole('button', { name: 'Setup Google Authenticator' }).click();
    await page.getByRole('img', { name: 'Two-factor QR code' }).waitFor();
    await expectAccessible(page, 'two-factor setup');
    const secret = (await page.locator('.copy-field__value').innerText()).trim();
    expect(secret).toMatch(/^[A-Z2-7]{16,}$/);
    const confirm = page.getByRole('button', { name: 'Confirm 2FA' });
    expect(await confirm.isDisabled()).toBe(true);
    // Typed with spaces, the field keeps the six digits.
    const code = totpCode(secret, await env.sim.clockNow());
    await page.getByLabel('Authentication code').fill(`${code.slice(0, 3)} ${code.slice(3)}`);
    expect(await page.getByLabel('Authentication code').inputValue()).toBe(code);
    await confirm.click();
    await page.getByRole('heading', { name: 'Disable 2FA' }).waitFor();
    await page.getByText('Enabled', { exact: true }).waitFor();

    await page.getByRole('button', { name: 'Logout' }).click();
    await page.waitForURL((url) => url.pathname === '/login');
    await page.getByLabel('Email').fill(email);
    await page.getByLabel('Password', { exact: true }).fill('password-2fa');
    await page.getByRole('button', { name: 'Log In' }).click();
    await page.getByRole('heading', { name: 'Two-Factor Code' }).waitFor();
    // The set-up code's time step is spent; the authenticator's next one is good.
    await env.sim.advanceClock(30_000);
    await page.getByPlaceholder('------').fill(totpCode(secret, await env.sim.clockNow()));
    await page.getByRole('button', { name: 'Verify' }).click();
    await page.waitForURL((url) => url.pathname === '/');
    await page.getByRole('button', { name: 'Logout' }).waitFor();
  });

  test('a changed password ends the recent confirmation: the next sensitive action asks again', async () => {
    await env.sim.reset();
    const { page } = await env.newPage();
    await openTab(page, 'settings', 'Change Password');
    await page.getByRole('button', { name: 'Enable App Lock' }).click();
    await page.getByRole('dialog').getByLabel('Account password').fill(DEMO_PASSWORD);
    await page.getByRole('dialog').getByRole('button', { name: 'Confirm' }).click();
    await page.getByText('App Lock enabled.').waitFor();

    const card = page.locator('section', { has: page.getByRole('heading', { name: 'Change Password' }) });
    await card.getByLabel('Current password').fill('wrong-password');
    await card.getByLabel(/^New password/).fill('new-password-1');
    await card.getByLabel('Confirm new password').fill('new-password-2');
    await card.getByRole('button', { name: 'Change Password' }).click();
    await expect.poll(() => card.getByRole('alert').innerText()).toBe('New password confirmation does not match.');
    await expectAccessible(page, 'password change error');
    expect(await env.sim.requestCount('/me/security/change-password')).toBe(0);

    await card.getByLabel('Confirm new password').fill('new-password-1');
    await card.getByRole('button', { name: 'Change Password' }).click();
    await expect.poll(() => card.getByRole('alert').innerText()).toMatch(/current password/i);
    expect(await card.getByLabel(/^New password/).inputValue()).toBe('new-password-1');

    await card.getByLabel('Current password').fill(DEMO_PASSWORD);
    await card.getByRole('button', { name: 'Change Password' }).click();
    await card.getByText('Password changed successfully.').waitFor();
    expect(await card.getByLabel('Current password').inputValue()).toBe('');
    expect(await page.evaluate(() => sessionStorage.getItem('ravelbloom_web_app_unlock'))).toBeNull();

    await page.getByRole('button', { name: 'Disable App Lock' }).click();
    const dialog = page.getByRole('dialog');
    await dialog.getByText('Confirm this security change.').waitFor();
    await dialog.getByLabel('Account password').fill('new-password-1');
    await dialog.getByRole('button', { name: 'Confirm' }).click();
    await page.getByText('App Lock disabled.').waitFor();
  });

  test('preferences saved with the keyboard alone apply the theme and survive a reload', async () => {
    await env.sim.reset();
    const { page } = await env.newPage();
    await openTab(page, 'settings', 'Preferences');
    expect(await page.evaluate(() => document.documentElement.classList.contains('dark'))).toBe(true);
    await tabTo(page, 'Theme preference');
    await page.keyboard.press('ArrowDown');
    expect(await page.getByLabel('Theme preference').inputValue()).toBe('light');
    await tabTo(page, 'Email notifications');
    await page.keyboard.press('Space');
    await tabTo(page, 'Save Preferences');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.documentElement.classList.contains('light'));
    const stored = await apiGet(page, '/me/preferences');
    expect([stored.themePreference, stored.languagePreference, stored.notificationPreference]).toEqual(['light', 'en', { inApp: true, email: false }]);

    await page.reload();
    await page.getByRole('heading', { name: 'Preferences' }).waitFor();
    await expect.poll(() => page.getByLabel('Theme preference').inputValue()).toBe('light');
    expect(await page.getByRole('switch', { name: 'Email notifications' }).getAttribute('aria-checked')).toBe('false');
    expect(await page.evaluate(() => document.documentElement.classList.contains('light'))).toBe(true);
  });

  test('a filled profile lifts the withdrawal precondition', async () => {
    await env.sim.reset();
    const email = 'newcomer@example.com';
    await env.sim.createUser({ email, password: 'password-new', nickname: 'newcomer' });
    const { page } = await env.newPage();
    await openTab(page, 'profile', 'Personal Information', email, 'password-new');
    expect((await apiGet(page, '/me/withdrawals/eligibility')).profileComplete).toBe(false);
    await page.getByText('@newcomer').waitFor();
    const save = page.getByRole('button', { name: 'Profile Saved' });
    expect(await save.isDisabled()).toBe(true);

    await page.getByLabel('Nickname').fill('  Newt ');
    await page.getByLabel('First name').fill('Nora');
    await page.getByLabel('Last name').fill('Ewing');
    expect(await page.getByRole('button', { name: 'Save Profile' }).isDisabled()).toBe(true);
    await page.getByLabel('Date of birth').fill('1992-07-30');
    await page.getByRole('button', { name: 'Save Profile' }).click();
    await page.getByRole('button', { name: 'Profile Saved' }).waitFor();
    await page.getByText('Newt', { exact: true }).first().waitFor();
    await expectAccessible(page, 'profile after saving');

    const eligibility = await apiGet(page, '/me/withdrawals/eligibility');
    expect([eligibility.profileComplete, eligibility.missingProfileFields]).toEqual([true, []]);
    const profile = await apiGet(page, '/me/profile');
    expect(profile.profile).toMatchObject({ nickname: 'Newt', firstName: 'Nora', lastName: 'Ewing', dateOfBirth: '1992-07-30' });
  });
});
