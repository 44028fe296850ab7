// A browser session against the stand-in: sign-in through the page, then a new tab restores the
// session from the HttpOnly refresh cookie alone (the access token lives in one tab's storage).
import { expect, test } from 'vitest';
import { DEMO_EMAIL, DEMO_PASSWORD, signInByApi, useE2e } from './harness';

const env = useE2e();

test('signing in on /login reaches the main page, and a new tab is signed in by the refresh cookie', async () => {
  const { context, page } = await env.newPage();
  await page.goto('/login');
  await page.getByLabel('Email', { exact: true }).fill(DEMO_EMAIL);
  await page.getByLabel('Password', { exact: true }).fill(DEMO_PASSWORD);
  await page.getByRole('button', { name: 'Log In' }).click();
  await page.waitForURL((url) => url.pathname === '/');
  await expect.poll(() => env.sim.requestCount('/me/dashboard'), { timeout: 20_000 }).toBeGreaterThan(0);

  const cookies = await context.cookies();
  const refresh = cookies.find((c) => c.name === 'rvb_refresh');
  expect(refresh?.httpOnly).toBe(true);
  expect(await page.evaluate(() => document.cookie)).not.toContain('rvb_refresh');

  await env.sim.clearRequests();
  const second = await context.newPage();
  await second.goto('/');
  await expect.poll(async () => (await env.sim.requests('/auth/refresh')).map((r) => r.status), { timeout: 20_000 }).toContain(200);
  await expect.poll(async () => (await env.sim.requests('/me/profile')).some((r) => r.status === 200), { timeout: 20_000 }).toBe(true);
  expect(new URL(second.url()).pathname).toBe('/');
});

test('leaving a page while it checks the stored session keeps the session', async () => {
  const { page } = await env.newPage();
  await page.goto('/help');
  await signInByApi(page);
  const hasToken = () => page.evaluate(() => sessionStorage.getItem('ravelbloom_web_access_token') !== null);

  // Hold the session check of each page until the test has moved on to another page, then let
  // its answer through and wait until it has been dealt with.
  for (const [path, next] of [['/', '/help'], ['/login', '/about']] as const) {
    let checking!: () => void;
    let release!: () => void;
    const checkStarted = new Promise<void>((done) => (checking = done));
    const released = new Promise<void>((done) => (release = done));
    let answered!: Promise<void>;
    await page.route('**/api/me/profile', async (route) => {
      checking();
      await released;
      answered = route.continue().catch(() => undefined);
      await answered;
    }, { times: 1 });
    await page.goto(path, { waitUntil: 'commit' });
    await checkStarted;
    await page.goto(next);
    release();
    await expect.poll(() => answered !== undefined).toBe(true);
    await answered;
    await page.waitForLoadState('networkidle');
    expect(new URL(page.url()).pathname, `leaving ${path}`).toBe(next);
    expect(await hasToken(), `leaving ${path}`).toBe(true);
  }

  await page.goto('/login');
  await page.waitForURL((url) => url.pathname === '/');
});
