// Paying through the real payment dialog on the local chains: the injected test wallet starts
// on Ethereum and does not know BNB Smart Chain, so the dialog adds and switches the chain,
// has the authorization signed and sends the token transfer; the stand-in confirms it from the
// chain and the open payments are read again. A refusal sends nothing; an intent with no chain
// cannot be paid. A failed transfer was asked of the wallet once, and the next press asks once more.
import { beforeAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { signInByApi, useE2e } from './harness';
import { buildPaymentHarness, PAYMENT_HARNESS_PATH } from './paymentPages';
import { installTestWallet, TEST_WALLET_INFO, type TestWallet, type TestWalletOptions, type WalletError } from './testWallet';

const env = useE2e({ chains: true });
const PAYMENT_METHODS = ['wallet_switchEthereumChain', 'wallet_addEthereumChain', 'personal_sign', 'eth_sendTransaction'];
beforeAll(() => buildPaymentHarness(), 300_000);

async function openPaymentDialog(accountIndex: number, intentId: string, options: Pick<TestWalletOptions, 'walletSendTransaction'> = {}) {
  const { context, page } = await env.newPage();
  const wallet = await installTestWallet(context, {
    account: env.chains.accounts[accountIndex],
    chains: env.chains.chains,
    initialChainId: 1,
    knownChainIds: [1],
    ...options,
  });
  await page.goto(env.sim.page('/login'));
  await signInByApi(page);
  await page.goto(env.sim.page(PAYMENT_HARNESS_PATH));
  const card = page.getByRole('article').filter({ has: page.getByText(new RegExp(`^${await amountOf(intentId)} `)) });
  await card.getByRole('button', { name: 'Pay Now' }).click();
  const dialog = page.getByRole('dialog', { name: 'Payment' });
  await dialog.waitFor();
  return { page, wallet, dialog };
}

async function amountOf(intentId: string): Promise<string> {
  return (await env.sim.paymentIntent(intentId)).expectedAmount;
}

async function connectTestWallet(page: Page) {
  await page.getByRole('dialog', { name: 'Payment' }).getByRole('button', { name: 'Connect Wallet' }).click();
  const connect = page.getByRole('dialog', { name: 'Connect Wallet' });
  await connect.getByRole('button', { name: TEST_WALLET_INFO.name }).click();
  await connect.waitFor({ state: 'detached' });
  await page.getByRole('dialog', { name: 'Payment' }).getByRole('button', { name: 'Pay Now' }).waitFor();
}

describe('paying on the local chain', () => {
  test('adds and switches the chain, signs, transfers; the stand-in confirms from the chain and the list refreshes', async () => {
    const intent = await env.sim.createPaymentIntent({ chainKey: 'bsc', expectedAmount: '12.5' });
    const { page, wallet, dialog } = await openPaymentDialog(0, intent.id);
    await connectTestWallet(page);
    expect(wallet.chainId).toBe(1);

    const refreshed = page.waitForResponse((response) => response.url().endsWith('/api/payments/me') && response.request().method() === 'GET');
    await dialog.getByRole('button', { name: 'Pay Now' }).click();
    await dialog.waitFor({ state: 'detached', timeout: 60_000 });

    const asked = wallet.calls.map((call) => call.method).filter((m) => PAYMENT_METHODS.includes(m));
    expect(asked).toEqual(['wallet_switchEthereumChain', 'wallet_addEthereumChain', 'wallet_switchEthereumChain', 'personal_sign', 'eth_sendTransaction']);
    expect(wallet.calls.find((c) => c.method === 'wallet_switchEthereumChain')?.params).toEqual([{ chainId: '0x38' }]);
    expect(wallet.addedChains[0]).toMatchObject({ chainId: '0x38', chainName: 'BNB Smart Chain', rpcUrls: [intent.rpcUrlSnapshot] });
    expect(wallet.chainId).toBe(56);
    expect(wallet.sentTransactions).toHaveLength(1);

    const settled = await env.sim.settledPaymentIntent(intent.id);
    expect(settled.status).toBe('confirmed');
    expect(settled.submittedTxHash).toBe(wallet.sentTransactions[0].toLowerCase());
    await refreshed;
    // Confirmed is no longer open: its card leaves the refreshed list.
    await page.getByText(/^12\.5 USDT/).waitFor({ state: 'detached', timeout: 30_000 });
  });

  test('a refusal in the wallet shows the cancelled text and nothing is sent or reported', async () => {
    const intent = await env.sim.createPaymentIntent({ chainKey: 'bsc', expectedAmount: '3' });
    const { page, wallet, dialog } = await openPaymentDialog(1, intent.id);
    await connectTestWallet(page);
    wallet.refuse('eth_sendTransaction');
    await env.sim.clearRequests();
    await dialog.getByRole('button', { name: 'Pay Now' }).click();
    await dialog.getByText('Payment was cancelled. No funds were sent.').waitFor();
    expect(wallet.sentTransactions).toEqual([]);
    const requests = await env.sim.requests();
    expect(requests.some((r) => r.path === `/purchase/${intent.id}/authorize-wallet`)).toBe(true);
    expect(requests.some((r) => r.path === `/purchase/${intent.id}/submit`)).toBe(false);
    expect((await env.sim.paymentIntent(intent.id)).status).toBe('pending');
    expect(await dialog.getByRole('button', { name: 'Pay Now' }).isEnabled()).toBe(true);
  });

  test('an intent with no chain shows its permanent error and cannot be paid', async () => {
    const intent = await env.sim.createPaymentIntent({ chainKey: 'none', expectedAmount: '7' });
    const { wallet, dialog } = await openPaymentDialog(2, intent.id);
    await dialog.getByText('This payment method is temporarily unavailable. Please choose another method or try again later.').waitFor();
    expect(await dialog.getByRole('button', { name: 'Connect Wallet' }).isDisabled()).toBe(true);
    expect(wallet.calls.filter((c) => PAYMENT_METHODS.includes(c.method))).toEqual([]);
  });

  test('the connection survives a reload from its cookies, and signing out disconnects the wallet', async () => {
    const intent = await env.sim.createPaymentIntent({ chainKey: 'bsc', expectedAmount: '4.25' });
    const { page, wallet } = await openPaymentDialog(3, intent.id);
    await connectTestWallet(page);
    const walletCookie = async () => decodeURIComponent((await page.context().cookies()).find((c) => c.name === 'ravelbloom-web-wallet.store')?.value ?? '').toLowerCase();
    expect(await walletCookie()).toContain(wallet.address.toLowerCase());

    await page.reload();
    // Earlier tests leave their own open payments in the list: press this intent's button.
    const card = page.getByRole('article').filter({ has: page.getByText(/^4\.25 USDT/) });
    await card.getByRole('button', { name: 'Pay Now' }).click();
    const dialog = page.getByRole('dialog', { name: 'Payment' });
    await dialog.getByRole('heading', { name: 'Connected Wallet' }).waitFor();
    expect(await dialog.getByText(wallet.address).isVisible()).toBe(true);

    await page.goto(env.sim.page('/'));
    await page.getByRole('button', { name: 'Logout' }).click();
    await page.waitForURL(/\/login$/);
    expect(wallet.calls.some((call) => call.method === 'wallet_revokePermissions')).toBe(true);
    expect(await walletCookie()).not.toContain(wallet.address.toLowerCase());
  });
});

const INSUFFICIENT_FUNDS: WalletError = { code: -32000, message: 'insufficient funds for gas * price + value' };
const UNSUPPORTED: WalletError = { code: 4200, message: 'The method "eth_sendTransaction" is not supported by this wallet.' };
const BALANCE_TEXT = 'Your wallet does not have enough balance to complete this payment.';
const GENERIC_TEXT = 'Payment could not be completed. Check your wallet, network, and token balance, then try again.';
/** A connected wallet on a fresh BNB Smart Chain intent whose `method` answers `failure`. */
async function payingWithFailure(account: number, amount: string, method: string, failure: WalletError, options: Pick<TestWalletOptions, 'walletSendTransaction'> = {}) {
  const intent = await env.sim.createPaymentIntent({ chainKey: 'bsc', expectedAmount: amount });
  const { page, wallet, dialog } = await openPaymentDialog(account, intent.id, options);
  await connectTestWallet(page);
  wallet.fail(method, failure);
  return { intent, wallet, dialog };
}

const sends = (wallet: TestWallet) => wallet.calls.map((call) => call.method).filter((m) => m === 'eth_sendTransaction' || m === 'wallet_sendTransaction');

describe('one send per press of "Pay Now"', () => {
  test.each([
    ['-32000 insufficient funds, from a wallet without wallet_sendTransaction (4200)', 4, '2.75', 'unsupported', INSUFFICIENT_FUNDS, BALANCE_TEXT],
    ['-32000 insufficient funds, from a wallet that would send again through wallet_sendTransaction', 5, '6.5', 'sends', INSUFFICIENT_FUNDS, BALANCE_TEXT],
    ['4200 for eth_sendTransaction itself', 6, '8.125', 'sends', UNSUPPORTED, GENERIC_TEXT],
  ] as const)('%s: one send and its text; the next press sends once more and pays', async (_name, account, amount, walletSendTransaction, failure, text) => {
    const { intent, wallet, dialog } = await payingWithFailure(account, amount, 'eth_sendTransaction', failure, { walletSendTransaction });
    await env.sim.clearRequests();

    await dialog.getByRole('button', { name: 'Pay Now' }).click();
    expect(await dialog.getByRole('alert').textContent({ timeout: 30_000 })).toBe(text);
    expect(sends(wallet)).toEqual(['eth_sendTransaction']);
    expect(wallet.sentTransactions).toEqual([]);
    expect((await env.sim.requests()).some((r) => r.path === `/purchase/${intent.id}/submit`)).toBe(false);
    expect((await env.sim.paymentIntent(intent.id)).status).toBe('pending');

    wallet.allow('eth_sendTransaction');
    await dialog.getByRole('button', { name: 'Pay Now' }).click();
    await dialog.waitFor({ state: 'detached', timeout: 60_000 });
    expect(sends(wallet)).toEqual(['eth_sendTransaction', 'eth_sendTransaction']);
    expect(wallet.sentTransactions).toHaveLength(1);
    const settled = await env.sim.settledPaymentIntent(intent.id);
    expect(settled.status).toBe('confirmed');
    expect(settled.submittedTxHash).toBe(wallet.sentTransactions[0].toLowerCase());
  });
});

const INTERNAL: WalletError = { code: -32603, message: 'Internal JSON-RPC error.' };
const BAD_CHAIN: WalletError = { code: -32602, message: 'Invalid chain parameters' };
const NETWORK_TEXT = 'Wallet network error. Switch to the required network and try again.';

// Nothing is sent in these, so they can share one account.
describe('a wallet failure that the wallet library wraps reads as what failed, never in the library’s words', () => {
  test.each([
    ['the switch (and the kit’s own switch after it)', 7, '1.25', 'wallet_switchEthereumChain', INTERNAL, NETWORK_TEXT],
    ['adding the chain', 7, '1.5', 'wallet_addEthereumChain', BAD_CHAIN, NETWORK_TEXT],
    ['the authorization signature', 7, '1.75', 'personal_sign', INTERNAL, GENERIC_TEXT],
  ] as const)('%s', async (_name, account, amount, method, failure, text) => {
    const { wallet, dialog } = await payingWithFailure(account, amount, method, failure);

    await dialog.getByRole('button', { name: 'Pay Now' }).click();
    expect(await dialog.getByRole('alert').textContent({ timeout: 30_000 })).toBe(text);
    expect(await dialog.textContent()).not.toMatch(/viem|Version:|Details:/);
    expect(sends(wallet)).toEqual([]);
    expect(await dialog.getByRole('button', { name: 'Pay Now' }).isEnabled()).toBe(true);
  });
});
