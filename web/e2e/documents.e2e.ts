// Every document of the UI loads from the stand-in in Chromium without a console error.
import { describe, expect, test } from 'vitest';
import { DOCUMENTS, useE2e, watchConsole, type ConsoleProblem } from './harness';

const env = useE2e();

function pathOf(document: (typeof DOCUMENTS)[number]): string {
  return document === 'index' ? '/' : `/${document}`;
}

/**
 * Chromium reports refused requests as console errors. A visitor without a session is expected to
 * be refused a token refresh; nothing else is excused.
 */
function unexpected(problems: ConsoleProblem[]): ConsoleProblem[] {
  return problems.filter(
    (p) => !(p.kind === 'console' && /status of 401/.test(p.text) && new URL(p.url || 'http://x/').pathname === '/api/auth/refresh'),
  );
}

describe('documents in a browser', () => {
  test.each(DOCUMENTS.map((d) => [d]))('%s loads without console errors', async (document) => {
    const { context, page } = await env.newPage();
    const problems = watchConsole(page);
    const response = await page.goto(pathOf(document), { waitUntil: 'load' });
    expect(response?.status()).toBe(200);
    await page.waitForLoadState('networkidle');
    // Give the page's first effects a moment to settle before judging the console.
    await page.waitForTimeout(300);
    expect(await page.locator('body').innerText()).not.toBe('');
    expect(unexpected(problems)).toEqual([]);
    await context.close();
  });

  test.each([['/404'], ['/_not-found']])('the not-found document %s leads back to the app\'s start', async (path) => {
    const { context, page } = await env.newPage();
    await page.goto(path);
    await page.getByRole('heading', { name: 'Page Not Found' }).waitFor();
    await page.getByRole('link', { name: 'Go to Ravelbloom' }).click();
    // The start sends a visitor without a session on to sign-in.
    await page.waitForURL((url) => url.pathname === '/login');
    await page.getByRole('button', { name: 'Log In' }).waitFor();
    await context.close();
  });
});
