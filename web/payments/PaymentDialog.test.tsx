// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { decodeFunctionData } from 'viem';
import { FAKE_WALLET_ADDRESS, WalletRpcError, type FakeWallet } from '../test-support/fakeWallet';
import { closeConnectDialog } from './connectDialogStore';
import { PaymentDialog } from './PaymentDialog';
import { erc20TransferAbi } from './tokenTransfer';
import { intentFixture, invalidatedKeys, paymentHarness, RECIPIENT, TOKEN_CONTRACT } from './testing';

afterEach(() => {
  cleanup();
  closeConnectDialog();
  vi.useRealTimers();
});

const SEVEN_KEYS = [
  ['web-payment-intents'], ['web-client-packages'], ['web-client-boosts'], ['web-withdrawals'],
  ['web-withdrawal-eligibility'], ['web-dashboard'], ['web-history'],
];
const PAYMENT_METHODS = new Set(['wallet_switchEthereumChain', 'wallet_addEthereumChain', 'personal_sign', 'eth_sendTransaction']);
const CANCELLED = 'Payment was cancelled. No funds were sent.';

const payButton = () => screen.getByRole('button', { name: /Pay Now|Connect Wallet|Processing|Waiting|Confirmed|Expired|Rejected|Account Frozen/ });

function sentTransfer(wallet: FakeWallet) {
  const sent = wallet.requests.find((request) => request.method === 'eth_sendTransaction');
  const [tx] = sent?.params as [{ from: string; to: string; data: `0x${string}` }];
  return { tx, call: decodeFunctionData({ abi: erc20TransferAbi, data: tx.data }) };
}

describe('PaymentDialog paying', () => {
  it('switches a wallet on another chain, signs the authorization, sends the transfer, reports it and refreshes', async () => {
    const h = await paymentHarness({ wallet: { chainId: 1 } });
    const onClear = vi.fn();
    h.render(<PaymentDialog intent={intentFixture()} onClear={onClear} />);
    await h.walletReady();
    expect(screen.getByText('1.5 USDT (BNB Smart Chain)')).toBeTruthy();
    expect(screen.getByText(FAKE_WALLET_ADDRESS)).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: 'Pay Now' }));
    await waitFor(() => expect(onClear).toHaveBeenCalledTimes(1));

    const walletCalls = h.wallet.methods().filter((m) => PAYMENT_METHODS.has(m));
    expect(walletCalls).toEqual(['wallet_switchEthereumChain', 'personal_sign', 'eth_sendTransaction']);
    expect(h.wallet.requests.find((r) => r.method === 'wallet_switchEthereumChain')?.params).toEqual([{ chainId: '0x38' }]);

    const [message, signer] = h.wallet.requests.find((r) => r.method === 'personal_sign')?.params as [string, string];
    expect(Buffer.from(message.slice(2), 'hex').toString('utf8')).toBe(
      'Ravelbloom (RVB) payment authorization\n\nPayment intent: pi_1\n' +
        `Payer wallet: ${FAKE_WALLET_ADDRESS}\nExpected amount: 1.5 USDT\nNetwork: BNB Smart Chain\n` +
        `Recipient: ${RECIPIENT}\nToken contract: ${TOKEN_CONTRACT}\n\n` +
        'I authorize this wallet to pay this Ravelbloom (RVB) payment intent.',
    );
    expect(signer).toBe(FAKE_WALLET_ADDRESS);
    expect(h.client.authorizePaymentWallet).toHaveBeenCalledWith('pi_1', { senderWalletAddress: FAKE_WALLET_ADDRESS, walletSignature: `0x${'5'.repeat(130)}` });

    const { tx, call } = sentTransfer(h.wallet);
    expect(tx.from.toLowerCase()).toBe(FAKE_WALLET_ADDRESS.toLowerCase());
    expect(tx.to.toLowerCase()).toBe(TOKEN_CONTRACT.toLowerCase());
    expect(call.functionName).toBe('transfer');
    expect(call.args).toEqual([expect.stringMatching(new RegExp(RECIPIENT, 'i')), 1_500_000n]);
    expect(h.client.submitPaymentTx).toHaveBeenCalledWith('pi_1', { txHash: `0x${'ab'.repeat(32)}` });

    // Closed first; the seven queries are refreshed a moment later.
    expect(h.invalidated).not.toHaveBeenCalled();
    await waitFor(() => expect(invalidatedKeys(h.invalidated)).toEqual(SEVEN_KEYS));
  });

  it('teaches a wallet an unknown chain (4902) from the intent, then switches again', async () => {
    let switches = 0;
    const h = await paymentHarness({
      wallet: {
        chainId: 1,
        answers: {
          wallet_switchEthereumChain: (_params, wallet) => {
            switches += 1;
            if (switches === 1) throw new WalletRpcError(4902, 'Unrecognized chain ID "0x38".');
            return wallet.switchTo(56);
          },
          wallet_addEthereumChain: () => null,
        },
      },
    });
    const onClear = vi.fn();
    h.render(<PaymentDialog intent={intentFixture()} onClear={onClear} />);
    await h.walletReady();
    fireEvent.click(screen.getByRole('button', { name: 'Pay Now' }));
    await waitFor(() => expect(onClear).toHaveBeenCalled());
    const calls = h.wallet.methods().filter((m) => m.startsWith('wallet_') && PAYMENT_METHODS.has(m));
    expect(calls).toEqual(['wallet_switchEthereumChain', 'wallet_addEthereumChain', 'wallet_switchEthereumChain']);
    expect(h.wallet.requests.find((r) => r.method === 'wallet_addEthereumChain')?.params).toEqual([
      {
        chainId: '0x38',
        chainName: 'BNB Smart Chain',
        nativeCurrency: { name: 'BNB', symbol: 'BNB', decimals: 18 },
        rpcUrls: ['https://a.example/rpc', 'https://b.example/rpc'],
        blockExplorerUrls: ['https://bscscan.example'],
      },
    ]);
  });

  it('asks once more through the kit when the wallet refuses the switch, and stops with the refusal text', async () => {
    const h = await paymentHarness({
      wallet: { chainId: 1, answers: { wallet_switchEthereumChain: () => { throw new WalletRpcError(4001, 'User rejected the request.'); } } },
    });
    h.render(<PaymentDialog intent={intentFixture()} onClear={vi.fn()} />);
    await h.walletReady();
    fireEvent.click(screen.getByRole('button', { name: 'Pay Now' }));
    await screen.findByText(CANCELLED);
    expect(h.wallet.methods().filter((m) => m === 'wallet_switchEthereumChain')).toHaveLength(2);
    expect(h.wallet.methods()).not.toContain('personal_sign');
    expect(h.client.authorizePaymentWallet).not.toHaveBeenCalled();
  });

  it.each([
    ['the signature', 'personal_sign', 0, 0],
    ['the transfer', 'eth_sendTransaction', 1, 0],
  ])('shows a refusal of %s as cancelled, sends nothing further and lets the user try again', async (_name, method, authorizations, submissions) => {
    let refuse = true;
    const h = await paymentHarness({
      wallet: {
        answers: {
          [method]: () => {
            if (refuse) throw new WalletRpcError(4001, 'MetaMask Tx Signature: User denied transaction signature.');
            return method === 'personal_sign' ? `0x${'5'.repeat(130)}` : `0x${'ab'.repeat(32)}`;
          },
        },
      },
    });
    const onClear = vi.fn();
    h.render(<PaymentDialog intent={intentFixture()} onClear={onClear} />);
    await h.walletReady();
    fireEvent.click(screen.getByRole('button', { name: 'Pay Now' }));
    await screen.findByText(CANCELLED);
    expect(h.client.authorizePaymentWallet).toHaveBeenCalledTimes(authorizations);
    expect(h.client.submitPaymentTx).toHaveBeenCalledTimes(submissions);
    expect(screen.queryByRole('status')).toBeNull();
    expect(onClear).not.toHaveBeenCalled();

    refuse = false;
    fireEvent.click(screen.getByRole('button', { name: 'Pay Now' }));
    await waitFor(() => expect(onClear).toHaveBeenCalled());
    expect(h.wallet.methods().filter((m) => m === 'personal_sign')).toHaveLength(2);
  });

  it('shows a failed report of the hash like any other failure and keeps the dialog open', async () => {
    const h = await paymentHarness({ client: { submitPaymentTx: vi.fn(async () => { throw new Error('This transaction was already used.'); }) } });
    const onClear = vi.fn();
    h.render(<PaymentDialog intent={intentFixture()} onClear={onClear} />);
    await h.walletReady();
    fireEvent.click(screen.getByRole('button', { name: 'Pay Now' }));
    await screen.findByText('This transaction was already used.');
    expect(onClear).not.toHaveBeenCalled();
    expect(screen.getByRole('button', { name: 'Pay Now' })).toHaveProperty('disabled', false);
  });

  it('refuses a malformed amount before the wallet signs anything', async () => {
    const h = await paymentHarness();
    h.render(<PaymentDialog intent={intentFixture({ expectedAmount: '1e3' })} onClear={vi.fn()} />);
    await h.walletReady();
    fireEvent.click(screen.getByRole('button', { name: 'Pay Now' }));
    await screen.findByText('The payment amount "1e3" is not a plain decimal number.');
    expect(h.wallet.methods()).not.toContain('personal_sign');
  });

  it('shows progress and holds the button while the wallet is asked', async () => {
    let approve: (hash: string) => void = () => undefined;
    const h = await paymentHarness({ wallet: { answers: { eth_sendTransaction: () => new Promise((resolve) => (approve = resolve)) } } });
    h.render(<PaymentDialog intent={intentFixture()} onClear={vi.fn()} />);
    await h.walletReady();
    fireEvent.click(screen.getByRole('button', { name: 'Pay Now' }));
    await waitFor(() => expect(screen.getByRole('status').textContent).toBe('Waiting for wallet confirmation...'));
    expect(payButton().textContent).toBe('Processing...');
    expect(payButton()).toHaveProperty('disabled', true);
    expect(screen.getByRole('button', { name: 'Disconnect' })).toHaveProperty('disabled', true);
    approve(`0x${'ab'.repeat(32)}`);
    await waitFor(() => expect(h.client.submitPaymentTx).toHaveBeenCalled());
  });
});

const BALANCE = 'Your wallet does not have enough balance to complete this payment.';
const GENERIC = 'Payment could not be completed. Check your wallet, network, and token balance, then try again.';
const SENDS = new Set(['eth_sendTransaction', 'wallet_sendTransaction']);
const HASH = `0x${'ab'.repeat(32)}`;

describe('PaymentDialog: one send per press of "Pay Now"', () => {
  // A wallet that also takes `wallet_sendTransaction` would show its user a second prompt for the
  // same transfer; one that does not answers it with 4200 (the fake wallet's answer to unknown methods).
  const wallets = [
    ['a wallet that also takes wallet_sendTransaction', { wallet_sendTransaction: () => HASH }],
    ['a wallet without wallet_sendTransaction', {}],
  ] as const;
  const failures: [string, () => Error, string][] = [
    ['a refusal (4001)', () => new WalletRpcError(4001, 'User rejected the request.'), CANCELLED],
    ['a node\'s insufficient funds (-32000)', () => new WalletRpcError(-32000, 'insufficient funds for gas * price + value'), BALANCE],
    ['another node error (-32000)', () => new WalletRpcError(-32000, 'nonce too low'), GENERIC],
    ['an unsupported method (4200)', () => new WalletRpcError(4200, 'The method eth_sendTransaction is not supported.'), GENERIC],
    ['an internal error (-32603)', () => new WalletRpcError(-32603, 'Internal JSON-RPC error.'), GENERIC],
    ['an error without a code', () => new Error('Wallet crashed.'), GENERIC],
  ];

  describe.each(wallets)('with %s', (_wallet, extraAnswers) => {
    it.each(failures)('%s: one send, the failure\'s text, and a second press sends exactly once more', async (_name, failure, text) => {
      let fail = true;
      const h = await paymentHarness({
        wallet: {
          answers: {
            ...extraAnswers,
            eth_sendTransaction: () => {
              if (fail) throw failure();
              return HASH;
            },
          },
        },
      });
      const onClear = vi.fn();
      h.render(<PaymentDialog intent={intentFixture()} onClear={onClear} />);
      await h.walletReady();
      const sends = () => h.wallet.methods().filter((m) => SENDS.has(m));

      fireEvent.click(screen.getByRole('button', { name: 'Pay Now' }));
      expect((await screen.findByRole('alert')).textContent).toBe(text);
      expect(sends()).toEqual(['eth_sendTransaction']);
      expect(h.client.submitPaymentTx).not.toHaveBeenCalled();
      expect(onClear).not.toHaveBeenCalled();

      fail = false;
      fireEvent.click(screen.getByRole('button', { name: 'Pay Now' }));
      await waitFor(() => expect(onClear).toHaveBeenCalledTimes(1));
      expect(sends()).toEqual(['eth_sendTransaction', 'eth_sendTransaction']);
      expect(h.client.submitPaymentTx).toHaveBeenCalledTimes(1);
    });
  });

  it('a successful press sends the transfer once, from the account to the token contract, with no value', async () => {
    const h = await paymentHarness({ wallet: { answers: { wallet_sendTransaction: () => HASH } } });
    const onClear = vi.fn();
    h.render(<PaymentDialog intent={intentFixture()} onClear={onClear} />);
    await h.walletReady();
    fireEvent.click(screen.getByRole('button', { name: 'Pay Now' }));
    await waitFor(() => expect(onClear).toHaveBeenCalledTimes(1));
    expect(h.wallet.methods().filter((m) => SENDS.has(m))).toEqual(['eth_sendTransaction']);
    const { tx } = sentTransfer(h.wallet);
    expect(Object.keys(tx).sort()).toEqual(['data', 'from', 'to']);
  });
});

describe('PaymentDialog without a wallet or a chain', () => {
  it('opens our connect dialog instead of paying, and pays after the wallet is picked there', async () => {
    const h = await paymentHarness({ connected: false });
    h.render(<PaymentDialog intent={intentFixture()} onClear={vi.fn()} />);
    expect(screen.getByText('Not connected')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Connect Wallet' }));
    const connect = await screen.findByRole('dialog', { name: 'Connect Wallet' });
    expect(h.wallet.requests).toEqual([]);
    fireEvent.click(within(connect).getByRole('button', { name: /Fake Wallet/ }));
    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Connect Wallet' })).toBeNull());
    expect(await screen.findByRole('button', { name: 'Pay Now' })).toBeTruthy();
    expect(h.client.authorizePaymentWallet).not.toHaveBeenCalled();
  });

  it.each([
    ['no chain', { chainConfig: undefined }],
    ['chain 0', { chainConfig: { chainId: 0, chainName: 'Broken' } }],
  ])('keeps the unavailable-method error and a disabled button for an intent with %s', async (_name, overrides) => {
    await paymentHarness().then((h) => h.render(<PaymentDialog intent={intentFixture(overrides)} onClear={vi.fn()} />));
    expect(screen.getByRole('alert').textContent).toBe(
      'This payment method is temporarily unavailable. Please choose another method or try again later.',
    );
    expect(screen.getByRole('button', { name: 'Pay Now' })).toHaveProperty('disabled', true);
  });

  it('is disabled and says so for a frozen account', async () => {
    const h = await paymentHarness({ frozen: true });
    h.render(<PaymentDialog intent={intentFixture()} onClear={vi.fn()} />);
    expect(payButton().textContent).toBe('Account Frozen');
    expect(payButton()).toHaveProperty('disabled', true);
  });
});

describe('PaymentDialog closing', () => {
  it('the close icon and Escape only clear; "Close" clears at once and refreshes 350 ms later, also when gone', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const h = await paymentHarness();
    const onClear = vi.fn();
    const view = h.render(<PaymentDialog intent={intentFixture()} onClear={onClear} />);
    fireEvent.click(screen.getByRole('button', { name: 'Close payment modal' }));
    fireEvent.keyDown(screen.getByRole('dialog', { name: 'Payment' }), { key: 'Escape' });
    act(() => vi.advanceTimersByTime(1000));
    expect(onClear).toHaveBeenCalledTimes(2);
    expect(h.invalidated).not.toHaveBeenCalled();

    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(onClear).toHaveBeenCalledTimes(3);
    view.unmount();
    act(() => vi.advanceTimersByTime(349));
    expect(h.invalidated).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(invalidatedKeys(h.invalidated)).toEqual(SEVEN_KEYS);
  });

  it('closes a confirmed intent by itself after 3000 ms, unless the dialog went away first', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const h = await paymentHarness();
    const onClear = vi.fn();
    const view = h.render(<PaymentDialog intent={intentFixture({ status: 'confirmed' })} onClear={onClear} />);
    expect(payButton().textContent).toBe('Confirmed');
    act(() => vi.advanceTimersByTime(2999));
    expect(onClear).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(onClear).toHaveBeenCalledTimes(1);
    view.unmount();

    const early = vi.fn();
    const second = h.render(<PaymentDialog intent={intentFixture({ status: 'confirmed' })} onClear={early} />);
    act(() => vi.advanceTimersByTime(1000));
    second.unmount();
    act(() => vi.advanceTimersByTime(5000));
    expect(early).not.toHaveBeenCalled();
  });

  it('keeps showing the intent it was opened with', async () => {
    const h = await paymentHarness();
    const view = h.render(<PaymentDialog intent={intentFixture()} onClear={vi.fn()} />);
    view.rerender(<PaymentDialog intent={intentFixture({ status: 'confirmed', expectedAmount: '9' })} onClear={vi.fn()} />);
    expect(screen.getByText('1.5 USDT (BNB Smart Chain)')).toBeTruthy();
    expect(payButton().textContent).toBe('Pay Now');
  });

  it('keeps Tab inside the dialog', async () => {
    const h = await paymentHarness();
    h.render(<PaymentDialog intent={intentFixture()} onClear={vi.fn()} />);
    const dialog = screen.getByRole('dialog', { name: 'Payment' });
    expect(dialog.contains(document.activeElement)).toBe(true);
    const close = screen.getByRole('button', { name: 'Close' });
    close.focus();
    fireEvent.keyDown(dialog, { key: 'Tab' });
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Close payment modal' }));
    fireEvent.keyDown(dialog, { key: 'Tab', shiftKey: true });
    expect(document.activeElement).toBe(close);
  });
});
