// axe-core on every public document and every signed-in tab, in both themes:
// no serious or critical violation.
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { expectAccessible, signInByApi, useE2e } from './harness';

const env = useE2e();

const THEMES = ['dark', 'light'] as const;
type Theme = (typeof THEMES)[number];

const PUBLIC_PAGES = [
  '/login', '/register', '/forgot-password', '/resend-verification', '/reset-password?token=x', '/verify-email?token=x',
  '/help', '/about', '/terms', '/privacy', '/updates', '/404',
];

const TABS = [
  'dashboard', 'tap', 'packages', 'boosts', 'tasks', 'referrals', 'wallet', 'history',
  'notifications', 'updates', 'profile', 'settings', 'help', 'about', 'terms', 'privacy',
];

async function openThemed(theme: Theme): Promise<Page> {
  const { page } = await env.newPage();
  await page.setViewportSize({ width: 1280, height: 840 });
  await page.addInitScript((t) => localStorage.setItem('theme', t), theme);
  return page;
}

/** Waits until the page's requests are done and no loading card is left. */
async function settle(page: Page) {
  await page.waitForLoadState('networkidle');
  await page.waitForFunction(() => !/Loading|Checking your session/.test(document.body.innerText));
  await expect.poll(() => page.evaluate(() => document.documentElement.classList.contains('light') ? 'light' : 'dark')).toBeDefined();
}

describe('accessibility check', () => {
  test('runs under a hash-only script policy and fails on a planted fault, naming rule, impact and target', async () => {
    const { page } = await env.newPage();
    await page.route('**/about', async (route) => {
      const response = await route.fetch();
      await route.fulfill({ response, headers: { ...response.headers(), 'content-security-policy': "script-src 'self'" } });
    });
    await page.goto('/about');
    await settle(page);
    // The policy holds: an inline script is refused.
    await page.evaluate(() => {
      const script = document.createElement('script');
      script.textContent = 'window.__inlineRan = true';
      document.head.append(script);
    });
    expect(await page.evaluate(() => 'inlineRan' in window || '__inlineRan' in window)).toBe(false);
    await expectAccessible(page, '/about under a strict policy');
    await page.evaluate(() => {
      const button = document.createElement('button');
      button.className = 'planted';
      document.querySelector('main')!.append(button);
    });
    // axe names the element by its shortest unique selector: the page's only button.
    await expect(expectAccessible(page, 'planted')).rejects.toThrow(/planted: 1 serious or critical[\s\S]*button-name \(critical\): .* at button$/);
  });

  test.each(THEMES.flatMap((theme) => PUBLIC_PAGES.map((path) => [path, theme] as const)))(
    '%s in the %s theme has no serious or critical violation',
    async (path, theme) => {
      const page = await openThemed(theme);
      await page.goto(path);
      await settle(page);
      expect(await page.evaluate(() => document.documentElement.className)).toContain(theme);
      await expectAccessible(page, `${path} (${theme})`);
    },
  );

  test.each(THEMES.flatMap((theme) => TABS.map((tab) => [tab, theme] as const)))(
    'the signed-in tab %s in the %s theme has no serious or critical violation',
    async (tab, theme) => {
      const page = await openThemed(theme);
      await page.goto('/login');
      await signInByApi(page);
      await page.goto(`/#${tab}`);
      await page.getByText('Welcome back,').waitFor();
      await settle(page);
      expect(await page.getByRole('navigation', { name: 'Main' }).locator('[aria-current="page"]').getAttribute('data-tab')).toBe(tab);
      await expectAccessible(page, `#${tab} (${theme})`);
    },
  );

  test('in the signed-in frame the first Tab reaches the skip link, which takes the keyboard to the content', async () => {
    const page = await openThemed('dark');
    await page.goto('/login');
    await signInByApi(page);
    await page.goto('/#settings');
    await page.getByText('Welcome back,').waitFor();
    await settle(page);
    const skip = page.getByRole('link', { name: 'Skip to content' });
    expect(await skip.boundingBox().then((box) => box!.y + box!.height)).toBeLessThanOrEqual(0);
    await page.keyboard.press('Tab');
    expect(await skip.evaluate((el) => el === document.activeElement)).toBe(true);
    // Shown while focused.
    expect(await skip.boundingBox().then((box) => box!.y)).toBeGreaterThanOrEqual(0);
    await page.keyboard.press('Enter');
    expect(await page.evaluate(() => document.activeElement?.tagName)).toBe('MAIN');
    await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => {
      const active = document.activeElement!;
      return { inContent: active.closest('main') !== null && active.tagName !== 'MAIN', inSidebar: active.closest('aside') !== null };
    });
    expect(focused).toEqual({ inContent: true, inSidebar: false });
    expect(new URL(page.url()).hash).toBe('#settings');
  });
});
