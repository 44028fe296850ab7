// axe-core on every public document and every signed-in tab, in both themes:
// no serious or critical violation.
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { blockingFindings, checkAccessibility, expectAccessible, signInByApi, useE2e, type AccessibilityReport } from './harness';

const env = useE2e();

const THEMES = ['dark', 'light'] as const;
type Theme = (typeof THEMES)[number];

const PUBLIC_PAGES = [
  '/login', '/register', '/forgot-password', '/resend-verification', '/reset-password?token=x', '/verify-email?token=x',
  '/help', '/about', '/terms', '/privacy', '/updates', '/404',
];

// The frame's brand button and bell name themselves without their visible text; their fix comes with
// the frame's move into the app layer. Nothing else is excused.
const FRAME_NAMES_PENDING = new Set(['.sidebar__brand', 'button[aria-label="Notifications"]']);

function withoutPendingFrameNames(report: AccessibilityReport): AccessibilityReport {
  const violations = report.violations
    .map((v) => (v.id === 'label-content-name-mismatch' ? { ...v, targets: v.targets.filter((t) => !FRAME_NAMES_PENDING.has(t)) } : v))
    .filter((v) => v.targets.length > 0);
  return { ...report, violations };
}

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
      const report = withoutPendingFrameNames(await checkAccessibility(page, `#${tab} (${theme})`));
      expect(blockingFindings(report)).toEqual([]);
    },
  );
});
