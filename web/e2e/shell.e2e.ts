// The signed-in frame in Chromium against the service stand-in: tabs and their
// texts, store overrides, the frozen and maintenance banners, forced and
// requested sign-out, and the polls of an idle frame.
import { beforeEach, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { DEMO_EMAIL, signInByApi, useE2e } from './harness';

const env = useE2e();

const TABS: Array<[string, string | null]> = [
  ['Dashboard', 'Overview of your balances, spending, earnings, referrals, and account status.'],
  ['Tap to Earn', 'Use the tap button to earn points from available free or premium taps.'],
  ['Packages', 'Buy investment packages and track premium earning capacity.'],
  ['Boosts', 'Buy active earning multipliers and multifinger boosts.'],
  ['Tasks & Rewards', 'Complete tasks and track task-group progress.'],
  ['Referrals', 'Share your code and track referral progress.'],
  ['Withdrawals', 'Manage your withdrawal address and withdrawal requests.'],
  ['Activity', 'Review rewards, spending, packages, boosts, and withdrawals.'],
  ['Notifications', 'Review account messages, reward events, payment status, and system notifications.'],
  ['Community', null],
  ['Profile', 'Manage your account details and personal information.'],
  ['Settings', 'Manage appearance, notifications, and account security.'],
  ['Help', 'Learn how to use the app safely and effectively.'],
  ['About Us', 'Learn more about Ravelbloom and how the platform works.'],
  ['Terms', 'Review the rules for using Ravelbloom.'],
  ['Privacy', 'Review how account and platform data is handled.'],
];

// Headless Chromium keeps background tabs "visible", so the page's visibility is
// driven by hand here, the way a minimised window reports it.
const VISIBILITY_SWITCH = `(() => {
  let hidden = false;
  Object.defineProperty(Document.prototype, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
  Object.defineProperty(Document.prototype, 'hidden', { configurable: true, get: () => hidden });
  window.__setPageHidden = (next) => {
    hidden = next;
    document.dispatchEvent(new Event('visibilitychange'));
  };
})();`;

async function openSignedIn(options: { fakeClock?: boolean; width?: number } = {}) {
  const { page, context } = await env.newPage();
  await page.setViewportSize({ width: options.width ?? 1280, height: 840 });
  await page.addInitScript(VISIBILITY_SWITCH);
  if (options.fakeClock) await page.clock.install();
  await page.goto('/login');
  await signInByApi(page);
  await page.goto('/');
  await page.getByText('Welcome back,').waitFor();
  return { page, context };
}

const sidebar = (page: Page) => page.getByRole('navigation', { name: 'Main' });

/**
 * Waits until the page's requests have reached the stand-in: its request log has
 * stopped growing for 300 ms. (Playwright's "networkidle" is reached once per load
 * and says nothing about requests that timers start later.)
 */
async function settle(page: Page) {
  await page.waitForLoadState('networkidle');
  let seen = -1;
  for (let count = await env.sim.requestCount(); count !== seen; count = await env.sim.requestCount()) {
    seen = count;
    await new Promise((done) => setTimeout(done, 300));
  }
}

/** Lets the page's timers run for the given time, with the network answering in between. */
async function runTimers(page: Page, ms: number) {
  for (let done = 0; done < ms; done += 5_000) {
    await page.clock.runFor(5_000);
    await settle(page);
  }
}

function setHidden(page: Page, hidden: boolean) {
  return page.evaluate((next) => (window as unknown as { __setPageHidden(h: boolean): void }).__setPageHidden(next), hidden);
}

beforeEach(async () => {
  await env.sim.reset();
});

describe('signed-in frame', () => {
  test('shows the sixteen tabs with their labels, titles and subtitles', async () => {
    const { page, context } = await openSignedIn();
    const buttons = sidebar(page).getByRole('button');
    expect(await buttons.allInnerTexts()).toEqual(TABS.map(([label]) => label));
    for (const [label, subtitle] of TABS) {
      await sidebar(page).getByRole('button', { name: label, exact: true }).click();
      // The page header's title; a tab's own content (a legal document) may carry a heading of its own.
      const heading = page.locator('.page-header__title');
      if (subtitle === null) {
        await expect.poll(() => heading.count()).toBe(0);
      } else {
        await expect.poll(() => heading.innerText()).toBe(label);
        expect(await page.getByText(subtitle, { exact: true }).isVisible()).toBe(true);
      }
    }
    expect(new URL(page.url()).hash).toBe('#privacy');
    await context.close();
  });

  test('takes a navigation label from the content store', async () => {
    await env.sim.setContentEntries([{ key: 'web.nav.tap', content: 'Tap & Collect', locale: 'en' }]);
    const { page, context } = await openSignedIn();
    await sidebar(page).getByRole('button', { name: 'Tap & Collect' }).waitFor();
    expect(await sidebar(page).getByRole('button', { name: 'Tap to Earn', exact: true }).count()).toBe(0);
    await context.close();
  });

  test('shows the frozen banner at the next poll after the account is frozen', async () => {
    const { page, context } = await openSignedIn({ fakeClock: true });
    await settle(page);
    const banner = page.getByText(/^Account frozen — You can view your account/);
    expect(await banner.count()).toBe(0);
    await env.sim.setUserStatus(DEMO_EMAIL, 'frozen');
    await runTimers(page, 30_000);
    await banner.waitFor();
    await context.close();
  });

  test('sends a banned user to /login at the next poll', async () => {
    const { page, context } = await openSignedIn({ fakeClock: true });
    await settle(page);
    await env.sim.setUserStatus(DEMO_EMAIL, 'banned');
    await page.clock.runFor(30_000);
    await page.waitForURL(/\/login$/);
    expect(await page.evaluate(() => sessionStorage.getItem('ravelbloom_web_access_token'))).toBeNull();
    await context.close();
  });

  test('signs out: clears the session and stored choices and lands on /login', async () => {
    const { page, context } = await openSignedIn();
    await sidebar(page).getByRole('button', { name: 'Referrals' }).click();
    await page.getByRole('button', { name: 'Logout' }).click();
    await page.waitForURL(/\/login$/);
    expect(
      await page.evaluate(() => [
        sessionStorage.getItem('ravelbloom_web_access_token'),
        localStorage.getItem('ravelbloom-web-active-tab'),
        localStorage.getItem('ravelbloom-web-earning-mode'),
      ]),
    ).toEqual([null, null, null]);
    expect(await env.sim.requestCount('/auth/logout')).toBe(1);
    // The service ended the session too: a fresh start cannot restore it.
    await page.goto('/');
    await page.waitForURL(/\/login$/);
    await context.close();
  });

  test('shows the maintenance banner while maintenance is on', async () => {
    const { page, context } = await openSignedIn({ fakeClock: true });
    await settle(page);
    await env.sim.setMaintenance(true, 'Scheduled maintenance until 10:00 UTC.');
    await page.clock.runFor(30_000);
    await page.getByRole('status').filter({ hasText: 'Scheduled maintenance until 10:00 UTC.' }).waitFor();
    await env.sim.setMaintenance(false);
    await page.clock.runFor(30_000);
    await expect.poll(() => page.getByText('Scheduled maintenance until 10:00 UTC.').count()).toBe(0);
    await context.close();
  });

  test.each([[420], [1280]])('at %i px the maintenance banner covers neither the bell nor its badge', async (width) => {
    await env.sim.addNotification({ email: DEMO_EMAIL, title: 'Unread for the badge' });
    await env.sim.setMaintenance(true, 'Scheduled maintenance: the service is read-only until 10:00 UTC today.');
    const { page, context } = await openSignedIn({ width });
    const banner = page.getByRole('status').filter({ hasText: 'Scheduled maintenance' });
    await banner.waitFor();
    const bell = page.getByRole('banner').getByRole('button', { name: /^Notifications/ });
    await page.getByTestId('unread-badge').waitFor();
    const boxes = {
      banner: (await banner.boundingBox())!,
      bell: (await bell.boundingBox())!,
      badge: (await page.getByTestId('unread-badge').boundingBox())!,
    };
    const overlap = (a: typeof boxes.bell, b: typeof boxes.bell) =>
      a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    expect({ bell: overlap(boxes.banner, boxes.bell), badge: overlap(boxes.banner, boxes.badge) }).toEqual({ bell: false, badge: false });
    // The bell can still be pressed where it is drawn.
    await bell.click();
    await expect.poll(() => page.getByRole('heading', { level: 1 }).textContent()).toBe('Notifications');
    await env.sim.setMaintenance(false);
    await context.close();
  });
});

describe('polls of an idle frame', () => {
  test('sends no request while hidden and refetches the session when shown again', async () => {
    const { page, context } = await openSignedIn({ fakeClock: true });
    await settle(page);
    await runTimers(page, 10_000);
    await env.sim.clearRequests();
    await runTimers(page, 60_000);
    const visible = await env.sim.requests();
    await setHidden(page, true);
    await settle(page);
    await env.sim.clearRequests();
    await runTimers(page, 120_000);
    expect(await env.sim.requests()).toEqual([]);
    await setHidden(page, false);
    // The cache schedules its focus refetch through a zero-delay timer, which the
    // page's fake clock only runs when it moves; a few ms at a time stay far from
    // any poll tick. The request may reach the stand-in a while later on a busy machine.
    await expect
      .poll(async () => {
        await page.clock.runFor(10);
        return (await env.sim.requests()).map((r) => r.path);
      }, { timeout: 15_000 })
      .toContain('/me/profile');
    // One minute visible: the three 30 s polls and the maintenance check about
    // twice each (a tick may fall on the edge of the window), plus one keep-alive.
    const perPath: Record<string, number> = {};
    for (const request of visible) perPath[request.path] = (perPath[request.path] ?? 0) + 1;
    for (const path of ['/me/dashboard', '/me/notifications', '/public/maintenance']) {
      expect(perPath[path], path).toBeGreaterThanOrEqual(1);
      expect(perPath[path], path).toBeLessThanOrEqual(3);
    }
    expect(perPath['/me/profile']).toBeGreaterThanOrEqual(2);
    expect(perPath['/me/profile']).toBeLessThanOrEqual(4);
    await context.close();
  });
});
