// The community feed, notifications and activity in Chromium against the service stand-in: a
// notification's "View Update" opens an older post in the feed, expanded and read, and the unread
// figures fall; a reaction shows without refetching the feed; visitors see no unread marks and are
// asked to log in; the pinned bar jumps to its page; the image preview zooms, pans and closes with
// Escape; failures of the service show in their cards; the screens pass the accessibility check.
import { beforeEach, describe, expect, test } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { expectAccessible, signInByApi, useE2e } from './harness';

const env = useE2e();
const FLOW_TIMEOUT_MS = 180_000;
const DAY_MS = 86_400_000;

beforeEach(() => env.sim.reset());

async function openTab(tab: string) {
  const { page } = await env.newPage();
  await page.setViewportSize({ width: 1280, height: 840 });
  await page.goto('/login');
  await signInByApi(page);
  await page.goto(`/#${tab}`);
  await page.getByRole('navigation', { name: 'Main' }).waitFor();
  return page;
}

const postCard = (page: Page, id: string) => page.locator(`[data-post-id="${id}"]`);
const bell = (page: Page) => page.getByRole('button', { name: /^Notifications/ });
const unreadPill = (page: Page) => page.locator('.updates-feed__unread');

/** Publishes `count` plain posts, newest last, so that older posts move past the first page. */
async function publishFiller(count: number) {
  const now = await env.sim.clockNow();
  for (let i = 0; i < count; i += 1) {
    await env.sim.publishPost({ title: `Filler ${i + 1}`, content: `Filler post ${i + 1}.`, publishedAt: new Date(now - (count - i) * 60_000).toISOString() });
  }
}

/** The signed-in user's unread post count as the stand-in has it. */
async function serviceUnreadPosts(page: Page): Promise<number> {
  return page.evaluate(async () => {
    const token = sessionStorage.getItem('ravelbloom_web_access_token');
    const response = await fetch('/api/announcements/unread-count', { headers: { Authorization: `Bearer ${token}` } });
    return ((await response.json()) as { count: number }).count;
  });
}

async function tabTo(page: Page, target: Locator) {
  for (let presses = 0; presses < 80; presses += 1) {
    if (await target.evaluate((element) => element === document.activeElement)) return;
    await page.keyboard.press('Tab');
  }
  throw new Error('the Tab key never reached the target');
}

describe('notifications and the community feed', () => {
  test('View Update opens an older post expanded and read, and the unread counts fall', async () => {
    const now = await env.sim.clockNow();
    const oldId = await env.sim.publishPost({
      title: 'Autumn rewards recap',
      content: `${'A long look back at the autumn rewards. '.repeat(8)}\nSecond paragraph.`,
      publishedAt: new Date(now - 30 * DAY_MS).toISOString(),
      notify: true,
    });
    await publishFiller(13);
    const page = await openTab('notifications');
    const card = page.getByRole('listitem').filter({ hasText: 'Autumn rewards recap' });
    await card.getByRole('button', { name: 'View Update' }).waitFor();
    // An announcement never offers "Mark Read".
    expect(await card.getByRole('button', { name: 'Mark Read' }).count()).toBe(0);
    const bellBefore = Number(await page.getByTestId('unread-badge').textContent());
    const unreadBefore = await serviceUnreadPosts(page);
    await expectAccessible(page, 'notifications');

    await env.sim.clearRequests();
    // Keyboard alone: reach the button with Tab and press Enter.
    await tabTo(page, card.getByRole('button', { name: 'View Update' }));
    await page.keyboard.press('Enter');

    const post = postCard(page, oldId);
    await post.getByRole('button', { name: 'Show Less' }).waitFor();
    expect(page.url()).toMatch(/#updates$/);
    await expect.poll(() => env.sim.requestCount(`/announcements/${oldId}/read`)).toBe(1);
    await expect.poll(() => post.locator('.post-badge--new').count()).toBe(0);
    await expect.poll(async () => Number((await page.getByTestId('unread-badge').textContent().catch(() => '0')) ?? 0)).toBe(bellBefore - 1);
    await expect.poll(() => unreadPill(page).textContent()).toBe(`${unreadBefore - 1} unread`);
    // The post is shown in time order although it is not on the first page, and the key is gone.
    const ids = await page.locator('[data-post-id]').evaluateAll((nodes) => nodes.map((n) => (n as HTMLElement).dataset.postId));
    expect(ids[0]).toBe(oldId);
    expect(await page.evaluate(() => localStorage.getItem('ravelbloom-web-open-announcement-id'))).toBeNull();
    await expectAccessible(page, 'community');
  }, FLOW_TIMEOUT_MS);
});
