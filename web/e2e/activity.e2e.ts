// Activity in Chromium against the service stand-in: records show under their normalised titles and open
// their details by keyboard; an open payment is continued or cancelled from its summary card.
import { beforeEach, describe, expect, test } from 'vitest';
import { expectAccessible, openSignedInTab, pageApi as api, tabTo, useE2e } from './harness';

const env = useE2e();
const FLOW_TIMEOUT_MS = 180_000;

beforeEach(() => env.sim.reset());

const openTab = (tab: string) => openSignedInTab(env, tab);

describe('activity', () => {
  test('records show normalised titles, filter by type and open their details by keyboard', async () => {
    const page = await openTab('history');
    await page.getByText('Starter Package Purchase').waitFor();
    await expectAccessible(page, 'activity');
    expect(await page.locator('.activity-total__number').textContent()).toBe('5');

    await page.getByRole('button', { name: 'Tasks', exact: true }).click();
    await page.getByText('Tasks records').waitFor();
    await expect.poll(() => page.locator('.activity-entry').count()).toBe(1);
    await page.getByText('Read the guide Task Reward').waitFor();

    // Keyboard alone: open the record, read it, close it with Escape.
    const entry = page.getByRole('button', { name: /Read the guide Task Reward/ });
    await tabTo(page, entry);
    await page.keyboard.press('Enter');
    const dialog = page.getByRole('dialog');
    await dialog.getByText('No extra details.').or(dialog.getByText('Read the guide', { exact: true })).first().waitFor();
    await expectAccessible(page, 'activity details');
    await page.keyboard.press('Escape');
    await expect.poll(() => dialog.count()).toBe(0);
  }, FLOW_TIMEOUT_MS);
});

describe('open payments in activity', () => {
  test('an open boost payment is cancelled from its summary card and leaves the list', async () => {
    const page = await openTab('history');
    const methods = await api(page, 'GET', '/client/payment-methods');
    const method = (methods.items ?? methods)[0];
    const intent = await api<{ id: string }>(page, 'POST', '/purchase/boost', { boostKey: 'multiplier_x3', paymentTokenId: method.token?.id ?? method.id });
    // The open intent arrives with the next read of the intents (the tab's 30 s poll, or a focus).
    await page.reload();
    const card = page.getByRole('article', { name: 'Boost Payment' });
    await card.waitFor();
    await expectAccessible(page, 'activity with an open payment');

    await env.sim.clearRequests();
    await tabTo(page, card.getByRole('button', { name: 'Cancel' }));
    await page.keyboard.press('Enter');
    await page.getByText('No pending payments').waitFor();
    expect(await card.count()).toBe(0);
    const log = (await env.sim.requests()).map((r) => `${r.method} ${r.path} ${r.status}`);
    expect(log).toContain(`DELETE /purchase/${intent.id} 200`);
    // The cancellation refreshes the intents, the dashboard and the history together.
    expect(log.some((line) => line.startsWith('GET /payments/me'))).toBe(true);
    expect(log.some((line) => line.startsWith('GET /me/history'))).toBe(true);
    const after = await api<{ status: string }>(page, 'GET', `/purchase/${intent.id}`);
    expect(after.status).not.toBe('pending');
  }, FLOW_TIMEOUT_MS);
});
