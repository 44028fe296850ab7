// Tasks and referrals in Chromium against the service stand-in: a task's link opens in a new
// window without opener or referrer, its viewing time counts down on the page's clock, the
// stand-in refuses a claim made before its own clock has passed that time and pays one made
// after it; an account registered from the demo user's invite link shows up in its referrals.
import { beforeEach, describe, expect, test } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { createUser, expectAccessible, openSignedInTab, tabTo, useE2e } from './harness';

const env = useE2e();
// Each test is a whole user flow; on a busy machine it can take well over a minute.
const FLOW_TIMEOUT_MS = 180_000;
const VIDEO_TASK = 'Watch the intro video';
const VIDEO_LINK = 'https://youtu.be/ravelbloom-intro';

beforeEach(() => env.sim.reset());

const freshUser = () => createUser(env.sim, 'tasker');
/** Signs in and shows a tab; the page's clock is faked from the start so tests can move it. */
async function openTab(tab: string, user?: { email: string; password: string }) {
  const page = await openSignedInTab(env, tab, {
    user,
    readyText: 'Welcome back,',
    prepare: async (newPage, context) => {
      await newPage.clock.install();
      // The task's link is answered locally: no test reaches the internet.
      await context.route(`${VIDEO_LINK}**`, (route) => route.fulfill({ contentType: 'text/html', body: '<title>intro</title><p>intro</p>' }));
    },
  });
  return { page, context: page.context() };
}

const taskCard = (page: Page, title: string) => page.getByRole('article', { name: title });
const taskButton = (page: Page, title: string) => taskCard(page, title).getByRole('button');
const sidebar = (page: Page) => page.getByRole('navigation', { name: 'Main' });

/**
 * Presses the task's button from the keyboard, waits for the link's window and checks how it was
 * opened. The page's clock is paused first, so the countdown moves only when the test moves it.
 */
async function openTaskByKeyboard(page: Page, context: BrowserContext, title: string, seconds: number) {
  await tabTo(page, taskButton(page, title));
  await page.clock.pauseAt(await page.evaluate(() => Date.now() + 2000));
  const popup = context.waitForEvent('page');
  await page.keyboard.press('Enter');
  const opened = await popup;
  await opened.waitForLoadState();
  expect(opened.url()).toBe(VIDEO_LINK);
  expect(await opened.evaluate(() => [window.opener, document.referrer])).toEqual([null, '']);
  await opened.close();
  await expect.poll(() => taskButton(page, title).innerText()).toBe(`Verifying ${seconds}s`);
}

/** Runs the page's clock one second at a time and checks each shown second. */
async function countDown(page: Page, title: string, seconds: number) {
  for (let left = seconds - 1; left > 0; left -= 1) {
    await page.clock.runFor(1000);
    await expect.poll(() => taskButton(page, title).innerText()).toBe(`Verifying ${left}s`);
    expect(await taskButton(page, title).isDisabled()).toBe(true);
  }
  await page.clock.runFor(1000);
  await expect.poll(() => taskButton(page, title).innerText()).toBe('Claim Reward');
  // The cache's own timers (its notifications after a refetch) run again.
  await page.clock.resume();
}

async function dashboardFigures(page: Page) {
  await sidebar(page).getByRole('button', { name: 'Dashboard' }).click();
  const value = (label: string) => page.locator('.stat-card', { hasText: label }).locator('.stat-card__value').innerText();
  await page.locator('.stat-card', { hasText: 'Available Points' }).waitFor();
  return { points: Number(await value('Available Points')), tasks: Number(await value('Tasks Completed')) };
}

describe('tasks', () => {
  test('a 15-second task counts down on the page, is claimed, and the dashboard\'s points and task count rise', async () => {
    const user = await freshUser();
    const { page, context } = await openTab('dashboard', user);
    const before = await dashboardFigures(page);
    await sidebar(page).getByRole('button', { name: 'Tasks & Rewards' }).click();
    await expect.poll(() => taskButton(page, VIDEO_TASK).innerText()).toBe('Watch');

    await openTaskByKeyboard(page, context, VIDEO_TASK, 15);
    await countDown(page, VIDEO_TASK, 15);
    await env.sim.advanceClock(15_000);
    // The button was disabled while counting: the focus comes back to it from its neighbour.
    await page.keyboard.press('Shift+Tab');
    await tabTo(page, taskButton(page, VIDEO_TASK));
    await page.keyboard.press('Enter');
    await expect.poll(() => taskButton(page, VIDEO_TASK).innerText()).toBe('Completed');
    await expect.poll(() => taskCard(page, VIDEO_TASK).getByText('Done').count()).toBe(1);
    const claims = await env.sim.requests('/tasks/task_video/claim');
    expect(claims.map((r) => r.status)).toEqual([200]);

    const after = await dashboardFigures(page);
    expect(after).toEqual({ points: before.points + 40, tasks: before.tasks + 1 });
  }, FLOW_TIMEOUT_MS);

  test('a claim before the stand-in\'s viewing time has passed is refused and the error shows; the same view pays later', async () => {
    const user = await freshUser();
    const { page, context } = await openTab('tasks', user);
    await openTaskByKeyboard(page, context, VIDEO_TASK, 15);
    // Only the page's clock moves: for the stand-in the link has been open for a moment.
    await countDown(page, VIDEO_TASK, 15);
    await taskButton(page, VIDEO_TASK).click();
    const tasksCard = page.locator('section', { has: page.getByRole('heading', { name: 'Tasks', exact: true }) });
    await tasksCard.locator('.error-notice').waitFor();
    expect(await tasksCard.locator('.error-notice').innerText()).toMatch(/^Keep the task open for \d+ more seconds\.$/);
    expect((await env.sim.requests('/tasks/task_video/claim')).map((r) => r.status)).toEqual([400]);
    expect(await taskButton(page, VIDEO_TASK).innerText()).toBe('Claim Reward');
    await expectAccessible(page, 'tasks with a refused claim');

    await env.sim.advanceClock(15_000);
    await taskButton(page, VIDEO_TASK).click();
    await expect.poll(() => taskButton(page, VIDEO_TASK).innerText()).toBe('Completed');
    expect(await tasksCard.locator('.error-notice').count()).toBe(0);
  }, FLOW_TIMEOUT_MS);
});

describe('referrals', () => {
  test('an account registered from the demo user\'s invite link shows under invited users and the count rises', async () => {
    const { page } = await openTab('referrals');
    await expect.poll(() => page.getByTestId('referral-code').innerText()).toBe('DEMO2026');
    const link = new URL(await page.getByTestId('invite-link').innerText());
    expect(link.pathname + link.search).toBe('/register?ref=DEMO2026');
    const totalInvited = page.locator('.stat-card', { hasText: 'Total Invited' }).locator('.stat-card__value');
    expect(await totalInvited.innerText()).toBe('2');

    // The copy buttons work from the keyboard.
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: env.sim.url });
    await tabTo(page, page.getByRole('button', { name: 'Copy invite link' }));
    await page.keyboard.press('Enter');
    await page.getByText('Copied').waitFor();
    await expectAccessible(page, 'referrals with a copied link');
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(link.toString());

    // The visitor follows the link, here on the stand-in's origin.
    const visitor = (await env.newPage()).page;
    await visitor.goto(link.pathname + link.search);
    expect(await visitor.getByLabel('Referral code').inputValue()).toBe('DEMO2026');
    await visitor.getByLabel('Email').fill('invitee@ravelbloom.example');
    await visitor.getByLabel('Username').fill('invitee');
    await visitor.getByPlaceholder('Password', { exact: true }).fill('invitee-password');
    await visitor.getByPlaceholder('Re-type password').fill('invitee-password');
    await visitor.getByRole('checkbox').check();
    await visitor.getByRole('button', { name: 'Create Account' }).click();
    await visitor.getByText(/Registration successful/).waitFor();

    await page.reload();
    await page.getByText('Welcome back,').waitFor();
    const invitee = page.getByRole('listitem').filter({ hasText: 'invitee' });
    await invitee.waitFor();
    expect(await invitee.innerText()).toContain('Verified: No');
    expect(await totalInvited.innerText()).toBe('3');
  }, FLOW_TIMEOUT_MS);
});
