// The service out of reach, in Chromium against the stand-in: a start keeps the stored session
// and signs in by itself once the service answers; a signed-in outage shows one strip, every
// screen says the same thing with Try again and recovers on its own; answers lost after the
// service counted a batch cost no tap twice.
import { beforeEach, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { createUser, expectAccessible, openSignedInTab, signInByApi, tabTo, useE2e } from './harness';

const env = useE2e();

const CONNECTION_LOST = "Ravelbloom can't be reached. Check your connection; we'll keep trying.";
const UNREACHABLE = "Ravelbloom can't be reached. Check your connection and try again.";
// What the engines say for a request without an answer (WebKit, Chromium, Firefox, Node).
const ENGINE_TEXTS = /Load failed|Failed to fetch|NetworkError when attempting|fetch failed|network error/i;
const TEST_MS = 120_000;

/** Every /api request is refused at the connection: the service is out of reach. */
const cutOff = () => env.sim.control('POST', '/failures', { rules: [{ path: '**', refuse: true }] });
const restore = () => env.sim.control('DELETE', '/failures');

async function refusedCount(path: string): Promise<number> {
  return (await env.sim.requests(path)).filter((r) => r.status === 0).length;
}

const bodyText = (page: Page) => page.evaluate(() => document.body.innerText);
const mainNav = (page: Page) => page.getByRole('navigation', { name: 'Main' });

beforeEach(async () => {
  await restore();
  await env.sim.reset();
  await env.sim.clearRequests();
});

describe('a start while the service is out of reach', () => {
  test.each([['dark'], ['light']])('keeps the session, says so with Try again (%s theme), and is in once the service answers', async (theme) => {
    const { context, page } = await env.newPage();
    await page.setViewportSize({ width: 1280, height: 840 });
    await page.addInitScript((t) => localStorage.setItem('theme', t), theme);
    await page.goto('/login');
    await signInByApi(page);
    await cutOff();
    await page.goto('/#tasks');

    const card = page.getByRole('main');
    await card.getByText(CONNECTION_LOST).waitFor({ timeout: 20_000 });
    await page.getByRole('status').filter({ hasText: CONNECTION_LOST }).first().waitFor();
    await expectAccessible(page, `restoring card while unreachable (${theme})`);
    expect(await bodyText(page)).not.toMatch(ENGINE_TEXTS);

    // Try again, from the keyboard alone: one more attempt, refused like the others.
    const attempts = await refusedCount('/me/profile');
    const retry = page.getByRole('button', { name: 'Try again' });
    await tabTo(page, retry);
    await page.keyboard.press('Enter');
    await expect.poll(() => refusedCount('/me/profile'), { timeout: 10_000 }).toBeGreaterThan(attempts);

    // Both halves of the session are still there.
    expect(await page.evaluate(() => sessionStorage.getItem('ravelbloom_web_access_token'))).toBeTruthy();
    expect((await context.cookies()).some((c) => c.name === 'rvb_refresh')).toBe(true);

    await restore();
    // No press, no reload: the retry finds the service and the tab opens.
    await mainNav(page).waitFor({ timeout: 40_000 });
    await page.getByRole('heading', { level: 1, name: 'Tasks & Rewards' }).waitFor();
    await expect.poll(() => page.getByText(CONNECTION_LOST).count(), { timeout: 20_000 }).toBe(0);
    expect(new URL(page.url()).pathname).toBe('/');
    expect(await env.sim.requestCount('/auth/login')).toBe(1);
    await context.close();
  }, TEST_MS);
});

describe('an outage while signed in', () => {
  test('one strip comes and goes, every screen says the same with Try again, and each recovers by itself', async () => {
    await env.sim.addNotification({ email: 'demo@ravelbloom.example', title: 'Kept through the outage' });
    const page = await openSignedInTab(env, 'notifications', { readyText: 'Kept through the outage' });
    const badge = await page.getByTestId('unread-badge').textContent();
    await cutOff();

    // Each screen reads afresh when opened: each shows the same failure, with Try again.
    for (const label of ['Tasks & Rewards', 'Activity', 'Community', 'Referrals']) {
      await mainNav(page).getByRole('button', { name: label }).click();
      const failure = page.getByRole('alert').filter({ hasText: UNREACHABLE }).first();
      await failure.waitFor({ timeout: 20_000 });
      await failure.getByRole('button', { name: 'Try again' }).waitFor();
      expect(await bodyText(page), label).not.toMatch(ENGINE_TEXTS);
    }
    const strip = page.getByRole('status').filter({ hasText: CONNECTION_LOST });
    await strip.waitFor();
    expect(await strip.count()).toBe(1);
    await expectAccessible(page, 'a screen while the service is unreachable (dark)');
    await page.getByRole('button', { name: 'Toggle theme' }).click();
    await page.waitForFunction(() => document.documentElement.classList.contains('light'));
    await expectAccessible(page, 'a screen while the service is unreachable (light)');
    // The bell keeps the last count it knew.
    expect(await page.getByTestId('unread-badge').textContent()).toBe(badge);

    // A press of Try again while still cut off asks once more and fails the same way.
    const before = await refusedCount('/me/history');
    await mainNav(page).getByRole('button', { name: 'Activity' }).click();
    await page.getByRole('alert').filter({ hasText: UNREACHABLE }).first().getByRole('button', { name: 'Try again' }).click();
    await expect.poll(() => refusedCount('/me/history'), { timeout: 10_000 }).toBeGreaterThan(before);

    await restore();
    // The strip's probe finds the service; the failed screen reads again with no press and no reload.
    await expect.poll(() => strip.count(), { timeout: 40_000 }).toBe(0);
    await expect.poll(() => page.getByRole('alert').count(), { timeout: 20_000 }).toBe(0);
    await page.getByText('Starter Package Purchase').waitFor();
    expect(await bodyText(page)).not.toMatch(ENGINE_TEXTS);
    expect(await page.evaluate(() => performance.getEntriesByType('navigation').length)).toBe(1);
  }, TEST_MS);
});

interface Batch {
  clientBatchId: string;
  rawTapCount: number;
}

async function acceptedBatches(email: string): Promise<Batch[]> {
  const { items } = await env.sim.control<{ items: Array<{ batches: Batch[] }> }>('GET', `/tap-sessions?email=${encodeURIComponent(email)}`);
  return items.flatMap((s) => s.batches);
}

async function burst(page: Page, n: number) {
  const box = (await page.getByTestId('tap-button').boundingBox())!;
  for (let i = 0; i < n; i++) await page.mouse.click(box.x + box.width / 2 + (i % 5) * 6 - 12, box.y + box.height / 2);
}

describe('answers lost after the service counted a batch', () => {
  test('with every second batch answer cut off, the stand-in counts exactly the presses made', async () => {
    const { email, password } = await createUser(env.sim, 'lossy');
    const page = await openSignedInTab(env, 'tap', { user: { email, password }, readyText: 'Welcome back,' });
    await page.getByTestId('tap-button').getByText('TAP TO EARN', { exact: true }).waitFor();
    await env.sim.control('POST', '/failures', { rules: [{ path: '/tap/sessions/*/batches', method: 'POST', every: 2, dropAnswer: true }] });

    let presses = 0;
    for (const size of [5, 4, 6, 3, 7, 2]) {
      await burst(page, size);
      presses += size;
      // A pause long enough for the batch to leave; the next burst may land while a lost one waits for its retry.
      await page.waitForTimeout(1_200);
    }
    await expect.poll(async () => (await acceptedBatches(email)).reduce((sum, b) => sum + b.rawTapCount, 0), { timeout: 60_000 }).toBe(presses);
    await page.getByTestId('tap-pending').waitFor({ state: 'detached', timeout: 30_000 });

    const batches = await acceptedBatches(email);
    expect(new Set(batches.map((b) => b.clientBatchId)).size).toBe(batches.length);
    const log = await env.sim.requests();
    const sent = log.filter((r) => /^\/tap\/sessions\/[^/]+\/batches$/.test(r.path));
    const lost = sent.filter((r) => (r as { fault?: string }).fault === 'answer-dropped');
    // Some answers were lost, each lost batch went again, and still no tap counted twice.
    expect(lost.length).toBeGreaterThanOrEqual(2);
    expect(sent.length).toBe(batches.length + lost.length);
    expect(await page.getByRole('status').filter({ hasText: CONNECTION_LOST }).count()).toBe(0);
    await expect.poll(() => page.getByTestId('tap-remaining').textContent(), { timeout: 20_000 }).toBe(String(500 - presses));
  }, TEST_MS);
});
