// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { AccountFrozenContext } from '../shell/frozen';
import { FAKE_WALLET_ADDRESS } from '../test-support/fakeWallet';
import { ConnectedWalletCard } from './ConnectedWalletCard';
import { PaymentSummaryCard } from './PaymentSummaryCard';
import { intentFixture, paymentHarness } from './testing';
import { COPIED_MS, shortTxHash, TxHashCopyButton } from './TxHashCopyButton';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const HASH = `0x${'1234567890abcdef'.repeat(4)}`;

describe('PaymentSummaryCard', () => {
  function renderCard(overrides: Parameters<typeof intentFixture>[0], { frozen = false, cancelling = false } = {}) {
    const onPay = vi.fn();
    const onCancel = vi.fn();
    render(
      <AccountFrozenContext.Provider value={frozen}>
        <PaymentSummaryCard intent={intentFixture(overrides)} cancelling={cancelling} onPay={onPay} onCancel={onCancel} />
      </AccountFrozenContext.Provider>,
    );
    const buttons = screen.getAllByRole('button').filter((b) => !b.className.includes('tx-hash'));
    return { onPay, onCancel, pay: buttons[0] as HTMLButtonElement, cancel: buttons[1] as HTMLButtonElement };
  }

  const NOTE_SUBMITTED = 'This payment was already submitted and cannot be cancelled.';
  const NOTE_FROZEN = 'Payment actions are unavailable while your account is frozen.';

  it.each<[string, Parameters<typeof intentFixture>[0], { frozen?: boolean; cancelling?: boolean }, string, boolean, string, boolean, string | null]>([
    ['payable', {}, {}, 'Pay Now', true, 'Cancel', true, null],
    ['cancelling', {}, { cancelling: true }, 'Pay Now', true, 'Cancelling...', false, null],
    ['submitted', { status: 'submitted', submittedTxHash: HASH }, {}, 'View Status', true, 'Cannot Cancel', false, NOTE_SUBMITTED],
    ['verifying', { status: 'verifying', submittedTxHash: HASH }, {}, 'View Status', true, 'Cannot Cancel', false, NOTE_SUBMITTED],
    ['pending but expired locally', { expiresAt: '2000-01-01T00:00:00Z' }, {}, 'View Status', true, 'Cannot Cancel', false, null],
    ['frozen', {}, { frozen: true }, 'Account Frozen', false, 'Cannot Cancel', false, NOTE_FROZEN],
  ])('%s: %s / %s', (_name, overrides, options, payLabel, payEnabled, cancelLabel, cancelEnabled, note) => {
    const { pay, cancel } = renderCard(overrides, options);
    expect([pay.textContent, !pay.disabled, cancel.textContent, !cancel.disabled]).toEqual([payLabel, payEnabled, cancelLabel, cancelEnabled]);
    expect([NOTE_SUBMITTED, NOTE_FROZEN].filter((text) => screen.queryByText(text) !== null)).toEqual(note ? [note] : []);
  });

  it('shows the title, amount, network, status, expiry and hash, and calls back on its buttons', () => {
    const { onPay, onCancel, pay, cancel } = renderCard({ targetType: 'package', packageChangeKind: 'upgrade', submittedTxHash: undefined, token: {}, chainConfig: { chainId: 56 } });
    expect(screen.getByRole('heading', { name: 'Package Upgrade Payment' })).toBeTruthy();
    expect(screen.getByText('1.5 USDT · Required network')).toBeTruthy();
    expect(screen.getByText('Pending')).toBeTruthy();
    expect(screen.getByText(/^Expires: /)).toBeTruthy();
    expect(screen.queryByText('TX:')).toBeNull();
    fireEvent.click(pay);
    fireEvent.click(cancel);
    expect(onPay).toHaveBeenCalledTimes(1);
    expect(onCancel).toHaveBeenCalledTimes(1);
  });
});

describe('TxHashCopyButton', () => {
  it.each([
    ['0x1234567890abcdef', '0x1234567890abcdef'],
    ['0x1234567890abcdef1', '0x12345678...0abcdef1'],
    [HASH, '0x12345678...90abcdef'],
  ])('shows %s as %s', (hash, shown) => {
    expect(shortTxHash(hash)).toBe(shown);
  });

  it('copies the whole hash and says "Copied" for 1600 ms', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const writeText = vi.fn(async () => undefined);
    vi.stubGlobal('navigator', { clipboard: { writeText } });
    render(<TxHashCopyButton value={HASH} />);
    const button = screen.getByRole('button');
    expect(button.getAttribute('title')).toBe('Copy full transaction hash');
    await act(async () => fireEvent.click(button));
    expect(writeText).toHaveBeenCalledWith(HASH);
    expect(button.textContent).toBe('Copied');
    act(() => vi.advanceTimersByTime(COPIED_MS - 1));
    expect(button.textContent).toBe('Copied');
    act(() => vi.advanceTimersByTime(1));
    expect(button.textContent).toBe('0x12345678...90abcdef');
  });

  it('does not claim a copy the clipboard refused', async () => {
    vi.stubGlobal('navigator', { clipboard: { writeText: vi.fn(async () => { throw new Error('denied'); }) } });
    render(<TxHashCopyButton value={HASH} />);
    await act(async () => fireEvent.click(screen.getByRole('button')));
    expect(screen.getByRole('button').textContent).toBe('0x12345678...90abcdef');
  });
});

describe('ConnectedWalletCard', () => {
  it('renders nothing without a connected wallet', async () => {
    const h = await paymentHarness({ connected: false });
    const { container } = h.render(<ConnectedWalletCard />);
    expect(container.textContent).toBe('');
  });

  it('shows the address and disconnects; disabled when asked', async () => {
    const h = await paymentHarness();
    const view = h.render(<ConnectedWalletCard disabled />);
    expect(screen.getByRole('heading', { name: 'Connected Wallet' })).toBeTruthy();
    expect(screen.getByText(FAKE_WALLET_ADDRESS)).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Disconnect' })).toHaveProperty('disabled', true);
    view.rerender(<ConnectedWalletCard />);
    fireEvent.click(screen.getByRole('button', { name: 'Disconnect' }));
    await waitFor(() => expect(view.container.textContent).toBe(''));
    expect(h.config.state.status).toBe('disconnected');
  });

  it('shows why a disconnect failed and keeps the card', async () => {
    const h = await paymentHarness();
    vi.spyOn(h.config.connectors[0], 'disconnect').mockRejectedValue(new Error('The wallet did not answer.'));
    h.render(<ConnectedWalletCard />);
    fireEvent.click(screen.getByRole('button', { name: 'Disconnect' }));
    expect((await screen.findByRole('alert')).textContent).toBe('The wallet did not answer.');
    expect(screen.getByText(FAKE_WALLET_ADDRESS)).toBeTruthy();
  });
});
