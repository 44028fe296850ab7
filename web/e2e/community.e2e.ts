// The community feed, notifications and activity in Chromium against the service stand-in: a
// notification's "View Update" opens an older post in the feed, expanded and read, and the unread
// figures fall; a reaction shows without refetching the feed; visitors see no unread marks and are
// asked to log in; the pinned bar jumps to its page; the image preview zooms, pans and closes with
// Escape; failures of the service show in their cards; the screens pass the accessibility check.
import { beforeEach, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { expectAccessible, openSignedInTab, tabTo, useE2e } from './harness';
import { SIGNED_IN_POLL_MS } from '../shell/sharedQueries';

const env = useE2e();
const FLOW_TIMEOUT_MS = 180_000;
const DAY_MS = 86_400_000;

beforeEach(() => env.sim.reset());

const openTab = (tab: string) => openSignedInTab(env, tab);

const postCard = (page: Page, id: string) => page.locator(`[data-post-id="${id}"]`);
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

describe('reactions, visitors and the pinned post', () => {
  test('a reaction updates its count in place without reading the feed again', async () => {
    const page = await openTab('updates');
    const post = postCard(page, 'ann_tasks');
    const like = post.getByRole('button', { name: /^Like: / });
    await like.waitFor();
    expect(await like.getAttribute('aria-label')).toBe('Like: 0');
    await env.sim.clearRequests();
    const cleared = Date.now();
    await like.click();
    await expect.poll(() => like.getAttribute('aria-label')).toBe('Like: 1');
    expect(await like.getAttribute('aria-pressed')).toBe('true');
    // Choosing another reaction replaces the viewer's one.
    const love = post.getByRole('button', { name: /^Love: / });
    await love.click();
    await expect.poll(() => love.getAttribute('aria-label')).toBe('Love: 1');
    expect(await like.getAttribute('aria-label')).toBe('Like: 0');
    const log = (await env.sim.requests()).map((r) => `${r.method} ${r.path}`);
    expect(log.filter((line) => line.startsWith('PUT '))).toEqual(['PUT /announcements/ann_tasks/reaction', 'PUT /announcements/ann_tasks/reaction']);
    // The feed still polls every 30 s on its own; a reaction that read the feed again would add a read per
    // reaction (two here) on top of at most one poll per period passed.
    const polls = Math.floor((Date.now() - cleared) / SIGNED_IN_POLL_MS) + 1;
    expect(log.filter((line) => line === 'GET /announcements').length).toBeLessThanOrEqual(polls);
  }, FLOW_TIMEOUT_MS);

  test('a visitor on /updates sees no unread marks and is asked to log in to react', async () => {
    const { page } = await env.newPage();
    await page.setViewportSize({ width: 1280, height: 840 });
    await page.goto('/updates');
    const post = postCard(page, 'ann_tasks');
    await post.waitFor();
    expect(await page.locator('.post-badge--new').count()).toBe(0);
    expect(await page.locator('.post-card--unread').count()).toBe(0);
    expect(await page.locator('.updates-feed__unread').count()).toBe(0);
    await page.getByRole('link', { name: 'Log in', exact: true }).waitFor();
    await page.getByRole('link', { name: '← Back to Ravelbloom' }).waitFor();
    await expectAccessible(page, '/updates');

    await env.sim.clearRequests();
    await post.getByRole('button', { name: /^Like: / }).click();
    await page.getByRole('alert').filter({ hasText: 'Please log in to react to Community posts.' }).waitFor();
    // An in-app action asks for a log-in too and records nothing.
    const boosts = postCard(page, 'ann_boosts');
    await boosts.getByRole('button', { name: 'Read Post' }).click();
    await boosts.getByRole('button', { name: 'See boosts' }).click();
    await page.getByRole('alert').filter({ hasText: 'Please log in to open this app section.' }).waitFor();
    const log = await env.sim.requests();
    expect(log.filter((r) => r.method !== 'GET')).toEqual([]);
  }, FLOW_TIMEOUT_MS);

  test('the pinned bar jumps to the page and post of the pinned post', async () => {
    const now = await env.sim.clockNow();
    const pinnedId = await env.sim.publishPost({
      title: 'House rules',
      summary: 'How we keep the community friendly.',
      content: 'Be kind, stay on topic and never share your password.',
      isPinned: true,
      publishedAt: new Date(now - 5 * DAY_MS).toISOString(),
    });
    await publishFiller(13);
    const page = await openTab('updates');
    await page.getByText('Page 1 of 2').waitFor();
    const pinned = postCard(page, pinnedId);
    expect(await pinned.count()).toBe(0);
    // 13 fillers and 4 seeded posts are newer: position 17 is on page 2 of 12 posts each, with
    // newer posts below it to scroll past.
    await page.getByRole('button', { name: /Pinned post/ }).click();
    await page.getByText('Page 2 of 2').waitFor();
    await pinned.getByRole('button', { name: 'Show Less' }).waitFor();
    await pinned.getByText('Be kind, stay on topic and never share your password.').waitFor();
    await expect
      .poll(() =>
        pinned.evaluate((node) => {
          const area = node.closest('.updates-feed__scroll') as HTMLElement;
          return Math.round(node.getBoundingClientRect().top - area.getBoundingClientRect().top);
        }),
      )
      .toBe(12);
    expect(await page.getByRole('alert').count()).toBe(0);
  }, FLOW_TIMEOUT_MS);
});

describe('image preview and failures', () => {
  test('the image preview zooms with the wheel, pans by dragging and closes with Escape', async () => {
    const page = await openTab('updates');
    const cover = postCard(page, 'ann_cover').getByRole('button', { name: 'Community meetup photos' });
    await cover.click();
    const dialog = page.getByRole('dialog');
    const image = dialog.getByRole('img', { name: 'Community meetup photos' });
    await image.waitFor();
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe('Close image preview');
    await expectAccessible(page, 'image preview');

    const box = (await image.boundingBox())!;
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    for (let i = 0; i < 3; i += 1) await page.mouse.wheel(0, -100);
    await expect.poll(() => image.getAttribute('data-zoom')).toBe('1.36');
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2 + 40, box.y + box.height / 2 + 25, { steps: 5 });
    await page.mouse.up();
    await expect.poll(() => image.evaluate((n) => (n as HTMLElement).style.transform)).toBe('translate(40px, 25px) scale(1.36)');
    // Zooming all the way out resets the pan.
    for (let i = 0; i < 4; i += 1) await page.mouse.wheel(0, 100);
    await expect.poll(() => image.evaluate((n) => (n as HTMLElement).style.transform)).toBe('translate(0px, 0px) scale(1)');

    await page.keyboard.press('Escape');
    await expect.poll(() => dialog.count()).toBe(0);
    expect(await cover.evaluate((node) => node === document.activeElement)).toBe(true);
  }, FLOW_TIMEOUT_MS);

  test('a failing service shows its message in the card that failed, and the rest works on', async () => {
    await env.sim.control('POST', '/failures', { rules: [{ path: '/announcements', method: 'GET' }, { path: '/me/history', method: 'GET' }] });
    const page = await openTab('updates');
    await page.getByRole('alert').filter({ hasText: /./ }).first().waitFor();
    const feedAlert = await page.getByRole('alert').first().textContent();
    expect(feedAlert?.trim().length).toBeGreaterThan(0);
    expect(await page.getByText('Loading Community posts...').count()).toBe(0);
    // The pinned post still loads.
    await page.getByRole('button', { name: /Pinned post/ }).waitFor();

    await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Activity' }).click();
    const activity = page.locator('section').filter({ has: page.getByRole('heading', { name: 'Activity', exact: true }) });
    await activity.getByRole('alert').waitFor();
    expect(await activity.getByText('Loading activity...').count()).toBe(0);
    await page.getByText('No pending payments').waitFor();

    // Once the service answers again, the next read shows the records.
    await env.sim.control('DELETE', '/failures');
    await page.getByRole('group', { name: 'Activity type' }).getByRole('button', { name: 'Packages' }).click();
    await activity.getByText('Starter Package Purchase').waitFor();
  }, FLOW_TIMEOUT_MS);
});
