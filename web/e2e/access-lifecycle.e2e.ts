// A new user's whole account life cycle in a real browser against the stand-in:
// register from an invitation link, verify the email from the mailbox, sign in,
// forget the password, reset it from the mailbox and sign in with the new one.
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { useE2e } from './harness';

const env = useE2e();

const REFERRAL_CODE = 'DEMO2026';

/** Collects the bodies of one API request path sent by the page. */
function watchRequests(page: Page, path: string): unknown[] {
  const bodies: unknown[] = [];
  page.on('request', (request) => {
    if (new URL(request.url()).pathname === `/api${path}`) bodies.push(request.postDataJSON());
  });
  return bodies;
}

async function fillRegistration(page: Page, email: string, password: string) {
  await page.getByLabel('Email').fill(email);
  await page.getByPlaceholder('Password', { exact: true }).fill(password);
  await page.getByPlaceholder('Re-type password').fill(password);
  await page.getByRole('checkbox').check();
}

async function signIn(page: Page, email: string, password: string) {
  await page.goto('/login');
  await page.getByLabel('Email').fill(email);
  await page.getByPlaceholder('Password').fill(password);
  await page.getByRole('button', { name: 'Log In' }).click();
}

async function latestMail(email: string, kind: 'verify_email' | 'reset_password') {
  const mails = (await env.sim.mailbox(email)).filter((mail) => mail.kind === kind);
  expect(mails.length).toBeGreaterThan(0);
  return mails[mails.length - 1];
}

describe('account life cycle', () => {
  test('register from an invitation, verify, sign in, reset the password and sign in again', async () => {
    const email = 'new.Person@example.com';
    const { page, context } = await env.newPage();
    const registrations = watchRequests(page, '/auth/register');

    await page.goto(`/register?ref=${REFERRAL_CODE}`);
    await page.getByText('Register your account and verify your email.').waitFor();
    expect(await page.getByLabel('Referral code').inputValue()).toBe(REFERRAL_CODE);
    await fillRegistration(page, email, 'first-password');
    expect(await page.getByLabel('Username').inputValue()).toBe('newperson');
    await page.getByRole('button', { name: 'Create Account' }).click();
    await page.getByText('Registration successful. Check your email to verify your account.').waitFor();
    expect(registrations).toEqual([
      expect.objectContaining({ email, nickname: 'newperson', referralCode: REFERRAL_CODE, agreementAccepted: true }),
    ]);

    // Before verification the service refuses the sign-in.
    await signIn(page, email, 'first-password');
    await expect.poll(() => page.getByRole('alert').innerText()).toBe('Please verify your email before continuing.');

    const verification = await latestMail(email, 'verify_email');
    await page.goto(verification.link);
    await page.getByText('Your email has been verified. You can now log in.').waitFor();
    expect(await page.getByText('Resend Verification Email').count()).toBe(0);
    await page.getByText('Go to Login').click();
    await page.getByLabel('Email').fill(email);
    await page.getByPlaceholder('Password').fill('first-password');
    await page.getByRole('button', { name: 'Log In' }).click();
    await page.waitForURL((url) => url.pathname === '/');

    // Forget the password in a fresh browser session.
    await context.clearCookies();
    await page.evaluate(() => sessionStorage.clear());
    await page.goto('/forgot-password');
    await page.getByLabel('Email').fill(`  ${email}  `);
    await page.getByRole('button', { name: 'Send Reset Link' }).click();
    await page.getByText('If an account exists for this email, a password reset link has been sent.').waitFor();

    const reset = await latestMail(email, 'reset_password');
    await page.goto(reset.link);
    await page.getByPlaceholder('New password').fill('second-password');
    await page.getByPlaceholder('Confirm password').fill('second-password');
    await page.getByRole('button', { name: 'Reset Password' }).click();
    await page.getByText('Your password has been reset. You can now log in.').waitFor();

    await signIn(page, email, 'first-password');
    await expect.poll(() => page.getByRole('alert').innerText()).toBe('Invalid email or password.');
    await page.getByPlaceholder('Password').fill('second-password');
    await page.getByRole('button', { name: 'Log In' }).click();
    await page.waitForURL((url) => url.pathname === '/');
  });

  test('a reset with two different passwords shows the mismatch and sends nothing', async () => {
    const { page } = await env.newPage();
    const resets = watchRequests(page, '/auth/reset-password');
    await env.sim.clearRequests();
    await page.goto('/reset-password?token=some-token');
    await page.getByPlaceholder('New password').fill('password-one');
    await page.getByPlaceholder('Confirm password').fill('password-two');
    await page.getByRole('button', { name: 'Reset Password' }).click();
    await page.getByText('Password confirmation does not match.').waitFor();
    // Whatever the press sent is on the wire by now: wait until the page sends nothing more.
    await page.waitForLoadState('networkidle');
    expect(resets).toEqual([]);
    expect(await env.sim.requestCount('/auth/reset-password')).toBe(0);
  });

  test('a double click on "Create Account" sends one request', async () => {
    const { page } = await env.newPage();
    const registrations = watchRequests(page, '/auth/register');
    await page.goto('/register');
    await page.getByText('Register your account and verify your email.').waitFor();
    await fillRegistration(page, 'double.click@example.com', 'double-click-pw');
    await page.getByRole('button', { name: 'Create Account' }).dblclick();
    await page.getByRole('button', { name: 'Account Created' }).waitFor();
    await page.waitForLoadState('networkidle');
    expect(registrations).toHaveLength(1);
  });

  test('a phone gets "Open App" carrying the encoded token', async () => {
    const context = await env.browser.newContext({
      baseURL: env.sim.url,
      userAgent: 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 Mobile/15E148',
    });
    try {
      const page = await context.newPage();
      await page.goto('/verify-email?token=a%2Bb%2Fc');
      const openApp = page.getByRole('link', { name: 'Open App' });
      await openApp.waitFor();
      expect(await openApp.getAttribute('href')).toBe('rvb://verify-email?token=a%2Bb%2Fc');
      await page.goto('/reset-password?t=x%2By');
      expect(await page.getByRole('link', { name: 'Open App' }).getAttribute('href')).toBe('rvb://reset-password?token=x%2By');
    } finally {
      await context.close();
    }
  });
});
