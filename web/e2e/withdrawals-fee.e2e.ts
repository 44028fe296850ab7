// A withdrawal that costs a fee, in Chromium against the stand-in and its local chains: the
// request opens the payment dialog, the injected test wallet pays the fee on chain 56 (added to
// the wallet first), the stand-in confirms it from the chain, and only then does the withdrawal
// appear under Recent Withdrawals.
import { describe, expect, test } from 'vitest';
import { DEMO_PASSWORD, expectAccessible, signInByApi, useE2e } from './harness';
import { installTestWallet } from './testWallet';

const env = useE2e({ chains: true });
const FLOW_TIMEOUT_MS = 240_000;

describe('withdrawal fee', () => {
  test('"Pay Fee & Create Withdrawal" opens the payment, the fee is paid on the local chain and the withdrawal appears', async () => {
    await env.sim.reset();
    await env.sim.configure({ withdrawalFeeUsdt: '1.5', freeRewardMinPoints: 0 });
    const { context, page } = await env.newPage();
    await page.setViewportSize({ width: 1280, height: 840 });
    const wallet = await installTestWallet(context, { account: env.chains.accounts[0], chains: env.chains.chains, initialChainId: 1, knownChainIds: [1] });
    await page.goto(env.sim.page('/login'));
    await signInByApi(page);
    await page.goto(env.sim.page('/#wallet'));

    // The demo's payout network is BNB Smart Chain, so the fee is paid there in USDT.
    await page.getByText('Fee payment: USDT on BNB Smart Chain. Your withdrawal payout network remains unchanged.').waitFor();
    const recent = page.locator('section', { has: page.getByRole('heading', { name: 'Recent Withdrawals' }) });
    await recent.getByText('No withdrawal requests yet.').waitFor();
    const free = page.getByRole('article', { name: 'Free Mode Reward' });
    await free.getByText('Withdrawal fee: 1.5 USDT').waitFor();
    await free.getByRole('button', { name: 'Pay Fee & Create Withdrawal' }).click();
    const confirm = page.getByRole('dialog', { name: 'Password Confirmation' });
    await confirm.getByLabel('Account password').fill(DEMO_PASSWORD);
    await confirm.getByRole('button', { name: 'Confirm' }).click();

    const payment = page.getByRole('dialog', { name: 'Payment' });
    await payment.getByText(/1\.5 USDT/).waitFor();
    await expectAccessible(page, 'withdrawal fee payment');
    const [intent] = (await env.sim.requests('/me/withdrawals')).filter((r) => r.method === 'POST');
    expect(intent.status).toBe(200);
    // No withdrawal exists until the fee is paid.
    expect(await recent.getByText('No withdrawal requests yet.').count()).toBe(1);

    await payment.getByRole('button', { name: 'Connect Wallet' }).click();
    await page.getByRole('dialog', { name: 'Connect Wallet' }).getByRole('button', { name: 'Ravelbloom Test Wallet' }).click();
    await payment.getByRole('button', { name: 'Pay Now' }).click();
    await payment.waitFor({ state: 'detached', timeout: 60_000 });
    expect(wallet.sentTransactions).toHaveLength(1);
    expect(wallet.chainId).toBe(56);

    const intents = await page.evaluate(async () => {
      const response = await fetch('/api/payments/me', { headers: { Authorization: `Bearer ${sessionStorage.getItem('ravelbloom_web_access_token')}` } });
      return response.json();
    });
    const fee = (intents.items ?? intents).find((i: { targetType: string }) => i.targetType === 'withdrawal_fee');
    expect((await env.sim.settledPaymentIntent(fee.id)).status).toBe('confirmed');
    await recent.getByText('Free Reward Withdrawal').waitFor({ timeout: 20_000 });
    // The connected wallet stays on show at the top of the screen.
    await page.getByRole('heading', { name: 'Connected Wallet' }).waitFor();
    expect(await page.getByText(wallet.address).count()).toBeGreaterThan(0);
  }, FLOW_TIMEOUT_MS);
});
