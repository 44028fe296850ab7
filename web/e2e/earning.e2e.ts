// Tap to earn in Chromium against the service stand-in: bursts of presses reach
// the service as one batch per pause, the shown counts follow, failed batches
// go again by themselves and lose no tap, the airdrop switch and a package that runs out.
import { beforeEach, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { DEMO_EMAIL, DEMO_PASSWORD, createUser, openSignedInTab, useE2e } from './harness';

const env = useE2e();

interface Batch {
  rawTapCount: number;
  acceptedHits: number;
  pointsEarned: number;
  packageCompleted: boolean;
}
interface TapSession {
  id: string;
  mode: 'free' | 'premium';
  batches: Batch[];
}

const freshUser = () => createUser(env.sim, 'tapper');
async function sessions(email: string): Promise<TapSession[]> {
  return (await env.sim.control<{ items: TapSession[] }>('GET', `/tap-sessions?email=${encodeURIComponent(email)}`)).items;
}

async function allBatches(email: string): Promise<Batch[]> {
  return (await sessions(email)).flatMap((s) => s.batches);
}

async function until<T>(read: () => Promise<T>, ok: (value: T) => boolean, what: string, timeoutMs = 10_000): Promise<T> {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await read();
    if (ok(value)) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}: ${JSON.stringify(value)}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

/** Records every value the remaining counter shows, from now on. */
const openTab = (email: string, password: string, tab: string) => openSignedInTab(env, tab, { user: { email, password }, readyText: 'Welcome back,' });

async function recordRemaining(page: Page) {
  await page.evaluate(() => {
    const seen: string[] = [];
    (window as unknown as { __remaining: string[] }).__remaining = seen;
    const target = document.querySelector('[data-testid="tap-remaining"]')!;
    seen.push(target.textContent ?? '');
    new MutationObserver(() => seen.push(target.textContent ?? '')).observe(target, { childList: true, characterData: true, subtree: true });
  });
}

/** Records the time of every press, from now on. */
async function recordPresses(page: Page) {
  await page.evaluate(() => {
    const times: number[] = [];
    (window as unknown as { __presses: number[] }).__presses = times;
    window.addEventListener('pointerdown', (event) => times.push(event.timeStamp), { capture: true });
  });
}

async function remainingSeen(page: Page): Promise<number[]> {
  const values = await page.evaluate(() => (window as unknown as { __remaining: string[] }).__remaining);
  return values.map((v) => Number(v.replace(/\D/g, '')));
}

async function shownRemaining(page: Page): Promise<number> {
  return Number(((await page.getByTestId('tap-remaining').textContent()) ?? '').replace(/\D/g, ''));
}

/** Presses the tap button n times in quick succession (well inside the 800 ms pause). */
async function burst(page: Page, n: number) {
  const box = (await page.getByTestId('tap-button').boundingBox())!;
  for (let i = 0; i < n; i++) await page.mouse.click(box.x + box.width / 2 + (i % 5) * 6 - 12, box.y + box.height / 2);
}

const tapStatus = (page: Page, word: string) => page.getByTestId('tap-button').getByText(word, { exact: true });

async function statValue(page: Page, label: string): Promise<string> {
  return ((await page.locator('.stat-card', { hasText: label }).locator('.stat-card__value').textContent()) ?? '').trim();
}

// Sign-in, page loads and the 800 ms pauses add up on a busy machine.
const TEST_MS = 120_000;

beforeEach(async () => {
  await env.sim.reset();
});

describe('tap to earn', () => {
  test('bursts of presses reach the stand-in as one batch per pause, and the counts follow them', async () => {
    const { email, password } = await freshUser();
    const page = await openTab(email, password, 'dashboard');
    expect(await statValue(page, 'Available Points')).toBe('0');
    await page.getByRole('button', { name: 'Start Earning' }).click();
    await tapStatus(page, 'TAP TO EARN').waitFor();
    expect(await shownRemaining(page)).toBe(500);
    await recordRemaining(page);

    await recordPresses(page);
    const bursts = [10, 8, 7];
    let sent = 0;
    for (const size of bursts) {
      await burst(page, size);
      sent += size;
      // While the taps wait for the pause, the screen already counts them.
      expect(await shownRemaining(page)).toBe(500 - sent);
      await page.getByTestId('tap-pending').waitFor({ state: 'detached', timeout: 15_000 });
      expect(await shownRemaining(page)).toBe(500 - sent);
    }

    const batches = await allBatches(email);
    expect(batches.reduce((sum, b) => sum + b.rawTapCount, 0)).toBe(25);
    expect(batches.reduce((sum, b) => sum + b.acceptedHits, 0)).toBe(25);
    // One batch per pause of 800 ms or more between presses (two between the three bursts,
    // more only if this machine was too slow to press quickly).
    const times = await page.evaluate(() => (window as unknown as { __presses: number[] }).__presses);
    expect(times).toHaveLength(25);
    const pauses = times.slice(1).filter((t, i) => t - times[i] >= 800).length;
    expect(batches).toHaveLength(pauses + 1);
    if (pauses === 2) expect(batches.map((b) => b.rawTapCount)).toEqual(bursts);
    // The counter only ever went down, never back up.
    const seen = await remainingSeen(page);
    for (let i = 1; i < seen.length; i++) expect(seen[i]).toBeLessThanOrEqual(seen[i - 1]);
    expect(seen.at(-1)).toBe(475);

    await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Dashboard' }).click();
    await until(() => statValue(page, 'Available Points'), (v) => v === '25', 'points on the dashboard');
    expect(await page.getByTestId('dashboard-today-points').textContent()).toBe('25 points');
    await expect(page.locator('.info-tile', { hasText: 'Free Taps' }).textContent()).resolves.toContain('475 / 500');
  }, TEST_MS);

  test('with batches failing for a while, the same batch goes again by itself and every tap arrives once', async () => {
    const { email, password } = await freshUser();
    const page = await openTab(email, password, 'tap');
    await tapStatus(page, 'TAP TO EARN').waitFor();
    const [session] = await sessions(email);
    const batchPath = `/tap/sessions/${session.id}/batches`;
    await env.sim.configure({ failTapBatches: true });

    await burst(page, 5);
    await until(() => env.sim.requests(batchPath), (r) => r.length >= 1, 'a failed batch');
    await page.getByText('+5 pending').waitFor();
    // Nobody presses: the failed batch goes again after 2 s by itself.
    await until(() => env.sim.requests(batchPath), (r) => r.length >= 2, 'a retry without a press', 15_000);
    await burst(page, 3);
    await page.getByText('+8 pending').waitFor();
    expect(await allBatches(email)).toEqual([]);
    expect(await shownRemaining(page)).toBe(492);
    expect(await page.getByRole('alert').count()).toBe(0);

    await env.sim.configure({ failTapBatches: false });
    // No press needed: the waiting batch goes at its next retry, then the later taps as their own.
    const batches = await until(() => allBatches(email), (b) => b.length === 2, 'the recovered batches', 90_000);
    expect(batches.map((b) => b.rawTapCount)).toEqual([5, 3]);
    await page.getByTestId('tap-pending').waitFor({ state: 'detached' });
    expect(await shownRemaining(page)).toBe(492);
    expect(new Set((await env.sim.requests(batchPath)).map((r) => r.status))).toEqual(new Set([503, 200]));
  }, TEST_MS);

  test('free mode with the airdrop off starts no session and reads AIRDROP INACTIVE', async () => {
    await env.sim.configure({ freeModeEnabled: false });
    const { email, password } = await freshUser();
    const page = await openTab(email, password, 'tap');
    const button = page.getByTestId('tap-button');
    await tapStatus(page, 'AIRDROP INACTIVE').waitFor();
    expect(await button.isDisabled()).toBe(true);
    await page.getByText('Airdrop is not active currently.').waitFor();
    // The screen has decided on its data; a session it started would be on the wire by now.
    await page.waitForLoadState('networkidle');
    expect(await sessions(email)).toEqual([]);
  }, TEST_MS);

  test('the taps that use up a package end the premium session, and a free one follows', async () => {
    // The demo account taps with two fingers and a ×2 multiplier: four hits a press.
    await env.sim.control('POST', '/users/package-hits', { email: DEMO_EMAIL, remainingTotalHits: 8 });
    const page = await openTab(DEMO_EMAIL, DEMO_PASSWORD, 'tap');
    await page.getByText('Premium Mode · Switch to Free').waitFor();
    await tapStatus(page, 'TAP TO EARN').waitFor();
    expect(await shownRemaining(page)).toBe(8);

    await burst(page, 2);
    expect(await shownRemaining(page)).toBe(0);
    const [premium] = await until(() => sessions(DEMO_EMAIL), (s) => s[0]?.batches.at(-1)?.packageCompleted === true, 'the completing batch');
    expect(premium.mode).toBe('premium');
    expect(premium.batches.reduce((sum, b) => sum + b.rawTapCount, 0)).toBe(4);
    expect(premium.batches.reduce((sum, b) => sum + b.acceptedHits, 0)).toBe(8);

    // The package is gone from the dashboard, so the engine opens a free session.
    const after = await until(() => sessions(DEMO_EMAIL), (s) => s.length === 2, 'the free session');
    expect(after[1].mode).toBe('free');
    await page.getByText('Free Mode · Switch to Premium').waitFor();
    await tapStatus(page, 'TAP TO EARN').waitFor();
    expect(await page.getByText('No active package').count()).toBe(1);
  }, TEST_MS);
  test.each([['dark'], ['light']])('the tap button shows a visible focus ring around its progress ring in the %s theme', async (theme) => {
    const { email, password } = await freshUser();
    const page = await openSignedInTab(env, 'tap', { user: { email, password }, prepare: (newPage) => newPage.addInitScript((t) => localStorage.setItem('theme', t), theme) });
    const button = page.getByTestId('tap-button');
    await tapStatus(page, 'TAP TO EARN').waitFor();
    expect(await button.isEnabled()).toBe(true);
    const box = (await button.boundingBox())!;
    // The progress ring reaches 6% beyond the button; look at a band well outside it too.
    const margin = Math.ceil(box.width * 0.06) + 16;
    const clip = { x: box.x - margin, y: box.y - margin, width: box.width + 2 * margin, height: box.height + 2 * margin };
    const before = (await page.screenshot({ clip, animations: 'disabled' })).toString('base64');
    await page.keyboard.press('Tab');
    await button.focus();
    expect(await button.evaluate((el) => el.matches(':focus-visible'))).toBe(true);
    const after = (await page.screenshot({ clip, animations: 'disabled' })).toString('base64');
    // Pixels that changed clearly (one channel by more than 96 of 255) once the button took focus.
    const changed = await page.evaluate(async ([a, b]) => {
      const pixels = async (png: string) => {
        const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d')!;
        context.drawImage(bitmap, 0, 0);
        return context.getImageData(0, 0, bitmap.width, bitmap.height).data;
      };
      const [one, two] = [await pixels(a), await pixels(b)];
      let count = 0;
      for (let i = 0; i < one.length; i += 4) {
        if (Math.max(Math.abs(one[i] - two[i]), Math.abs(one[i + 1] - two[i + 1]), Math.abs(one[i + 2] - two[i + 2])) > 96) count += 1;
      }
      return count;
    }, [before, after]);
    // A 2 px ring around the whole button changes thousands of pixels; a hidden one next to none.
    expect(changed).toBeGreaterThan(Math.PI * box.width * 2);
  }, TEST_MS);
});
