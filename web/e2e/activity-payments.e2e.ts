// An interrupted payment continued from Activity on the local chains: the open boost payment's
// summary card opens the payment dialog, the injected test wallet pays, the stand-in confirms the
// transfer from the chain, the card leaves the pending list and the purchase shows in the history.
import { describe, expect, test } from 'vitest';
import { signInByApi, useE2e } from './harness';
import { installTestWallet, TEST_WALLET_INFO } from './testWallet';

const env = useE2e({ chains: true });
const FLOW_TIMEOUT_MS = 240_000;

describe('open payments in activity on the local chain', () => {
  test('Pay Now on an open boost payment pays it and the purchase joins the history', async () => {
    const intent = await env.sim.createPaymentIntent({ chainKey: 'bsc', expectedAmount: '15', targetType: 'boost', targetKey: 'multiplier_x2' });
    const { context, page } = await env.newPage();
    await page.setViewportSize({ width: 1280, height: 840 });
    const wallet = await installTestWallet(context, { account: env.chains.accounts[0], chains: env.chains.chains, initialChainId: 56 });
    await page.goto(env.sim.page('/login'));
    await signInByApi(page);
    await page.goto(env.sim.page('/#history'));

    const card = page.getByRole('article', { name: 'Boost Payment' });
    await card.getByRole('button', { name: 'Pay Now' }).click();
    const dialog = page.getByRole('dialog', { name: 'Payment' });
    await dialog.getByRole('button', { name: 'Connect Wallet' }).click();
    const connect = page.getByRole('dialog', { name: 'Connect Wallet' });
    await connect.getByRole('button', { name: TEST_WALLET_INFO.name }).click();
    await connect.waitFor({ state: 'detached' });
    await dialog.getByRole('button', { name: 'Pay Now' }).click();
    await dialog.waitFor({ state: 'detached', timeout: 60_000 });
    expect(wallet.sentTransactions).toHaveLength(1);

    const settled = await env.sim.settledPaymentIntent(intent.id);
    expect(settled.status).toBe('confirmed');
    // The pending list is read again after the dialog closes; a confirmed intent is no longer open.
    await page.getByText('No pending payments').waitFor({ timeout: 30_000 });
    await page.getByRole('group', { name: 'Activity type' }).getByRole('button', { name: 'Boosts' }).click();
    // The seeded purchase of two days ago and, newest first, the one just paid with its transaction.
    const entries = page.locator('.activity-entry').filter({ hasText: 'Double Points Boost Purchase' });
    await expect.poll(() => entries.count()).toBe(2);
    const paid = entries.first();
    expect(await paid.getByText('-15 USDT').count()).toBe(1);
    expect(await paid.locator('.activity-entry__tx').count()).toBe(1);
    expect(await entries.last().locator('.activity-entry__tx').count()).toBe(0);
  }, FLOW_TIMEOUT_MS);
});
