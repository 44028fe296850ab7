// Sign-in in a real browser against the stand-in: password, two-factor, failures
// and the stored-session shortcut.
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { totpCode } from './access-totp';
import { DEMO_EMAIL, DEMO_PASSWORD, useE2e } from './harness';

const env = useE2e();

async function fillCredentials(page: Page, email: string, password: string) {
  await page.goto('/login');
  await page.getByRole('heading', { name: 'Welcome Back' }).waitFor();
  await page.getByLabel('Email').fill(email);
  await page.getByPlaceholder('Password').fill(password);
}

async function signIn(page: Page, email: string, password: string) {
  await fillCredentials(page, email, password);
  await page.getByRole('button', { name: 'Log In' }).click();
}

async function expectMainPage(page: Page) {
  await page.waitForURL((url) => url.pathname === '/');
}

describe('sign-in page', () => {
  test('signs in with email and password and keeps only the access token in session storage', async () => {
    const { page } = await env.newPage();
    await signIn(page, DEMO_EMAIL, DEMO_PASSWORD);
    await expectMainPage(page);
    const token = await page.evaluate(() => sessionStorage.getItem('ravelbloom_web_access_token'));
    expect(token).toBeTruthy();
    const stored = await page.evaluate(() => JSON.stringify({ ...localStorage, ...sessionStorage }));
    expect(stored).not.toMatch(/refresh/i);
  });

  test('signs in with a second factor computed like an authenticator app', async () => {
    const email = 'two-factor@example.com';
    const { twoFactorSecret } = await env.sim.createUser({ email, password: 'password-2fa', twoFactor: true });
    const { page } = await env.newPage();
    await signIn(page, email, 'password-2fa');
    await page.getByRole('heading', { name: 'Two-Factor Code' }).waitFor();
    expect(await page.evaluate(() => sessionStorage.getItem('ravelbloom_web_access_token'))).toBeNull();
    const code = totpCode(twoFactorSecret!, await env.sim.clockNow());
    await page.getByPlaceholder('------').fill(code);
    await page.getByRole('button', { name: 'Verify' }).click();
    await expectMainPage(page);
  });

  test('a wrong password shows "Invalid email or password." and keeps the form filled', async () => {
    const { page } = await env.newPage();
    await signIn(page, DEMO_EMAIL, 'not-the-password');
    await expect.poll(() => page.getByRole('alert').innerText()).toBe('Invalid email or password.');
    expect(await page.getByLabel('Email').inputValue()).toBe(DEMO_EMAIL);
    expect(page.url()).toMatch(/\/login$/);
  });

  test('a stored session that still works skips the form, replacing /login in the history', async () => {
    const { page } = await env.newPage();
    await signIn(page, DEMO_EMAIL, DEMO_PASSWORD);
    await expectMainPage(page);
    await page.goto('/help');
    // Report any sign-in form that appears, across the coming document loads.
    let formShown = false;
    await page.exposeFunction('reportSignInForm', () => (formShown = true));
    await page.addInitScript(() => {
      new MutationObserver(() => {
        if (document.querySelector('h1')?.textContent === 'Welcome Back') (window as unknown as { reportSignInForm(): void }).reportSignInForm();
      }).observe(document, { childList: true, subtree: true });
    });
    await page.goto('/login');
    await expectMainPage(page);
    expect(formShown).toBe(false);
    // /login was replaced, so going back leads to the page before it.
    await page.goBack();
    await page.waitForURL((url) => url.pathname === '/help');
  });

  test("the service's attempt-limit message passes through unchanged", async () => {
    const email = 'limited@example.com';
    await env.sim.createUser({ email, password: 'right-password' });
    await env.sim.configure({ loginAttemptLimit: 2 });
    try {
      const { page } = await env.newPage();
      await fillCredentials(page, email, 'wrong-1');
      const logIn = page.getByRole('button', { name: 'Log In' });
      await logIn.click();
      await expect.poll(() => page.getByRole('alert').innerText()).toBe('Invalid email or password.');
      await logIn.click();
      await expect.poll(() => page.getByRole('alert').innerText()).toBe('Invalid email or password.');
      await page.getByPlaceholder('Password').fill('right-password');
      await logIn.click();
      await expect.poll(() => page.getByRole('alert').innerText()).toBe('Too many failed sign-in attempts. Please try again in 15 minutes.');
    } finally {
      await env.sim.configure({ loginAttemptLimit: 5 });
    }
  });
});
