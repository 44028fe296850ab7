// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { QueryClientProvider } from '@tanstack/react-query';
import { bsc } from 'viem/chains';
import { createConfig, createConnector, custom, type Config } from 'wagmi';
import { createFakeWalletConfig, FakeWallet, FAKE_WALLET_ADDRESS, TestWallet, WalletRpcError } from '../test-support/fakeWallet';
import { createTestQueryClient } from '../test-support/queryClient';
import { closeConnectDialog, openConnectDialog } from './connectDialogStore';

afterEach(() => {
  cleanup();
  closeConnectDialog();
  vi.unstubAllGlobals();
});

const PAIRING_URI = 'wc:7f6e5d4c@2?relay-protocol=irn&symKey=0123456789abcdef';

/** A remote-wallet connector that announces a pairing link and waits for the phone to approve. */
function remoteConnector(approval: Promise<void>) {
  const wallet = new FakeWallet();
  return createConnector((config) => ({
    id: 'walletConnect',
    name: 'WalletConnect',
    type: 'walletConnect',
    async connect() {
      config.emitter.emit('message', { type: 'display_uri', data: PAIRING_URI });
      await approval;
      return { accounts: [FAKE_WALLET_ADDRESS], chainId: bsc.id } as never;
    },
    async disconnect() {},
    async getAccounts() {
      return [FAKE_WALLET_ADDRESS];
    },
    async getChainId() {
      return bsc.id;
    },
    async getProvider() {
      return wallet.provider;
    },
    async isAuthorized() {
      return false;
    },
    onAccountsChanged() {},
    onChainChanged() {},
    onDisconnect() {},
  }));
}

function renderDialog(config: Config) {
  render(
    <QueryClientProvider client={createTestQueryClient()}>
      <TestWallet config={config} />
    </QueryClientProvider>,
  );
  act(() => void openConnectDialog({ view: 'Connect', namespace: 'eip155' }));
  return screen.getByRole('dialog', { name: 'Connect Wallet' });
}

describe('connect dialog', () => {
  it('pairs a remote wallet: QR code and pairing link while waiting, closed once the wallet approves', async () => {
    let approve: () => void = () => undefined;
    const config = createConfig({
      chains: [bsc],
      multiInjectedProviderDiscovery: false,
      storage: null,
      connectors: [remoteConnector(new Promise<void>((resolve) => (approve = resolve)))],
      transports: { [bsc.id]: custom(new FakeWallet().provider) },
    });
    const writeText = vi.fn(async () => undefined);
    vi.stubGlobal('navigator', { ...navigator, clipboard: { writeText } });
    const dialog = renderDialog(config);
    expect(within(dialog).getByText('No wallet found in this browser.')).toBeTruthy();

    fireEvent.click(within(dialog).getByRole('button', { name: 'Remote wallet (WalletConnect)' }));
    const qr = await within(dialog).findByRole('img', { name: 'QR code for pairing a remote wallet' });
    expect(qr.querySelector('path')?.getAttribute('d')).toMatch(/^M\d+ \d+h1v1h-1z/);
    expect((within(dialog).getByLabelText('Pairing link') as HTMLInputElement).value).toBe(PAIRING_URI);
    expect(within(dialog).getByLabelText('Pairing link').hasAttribute('readonly')).toBe(true);
    fireEvent.click(within(dialog).getByRole('button', { name: 'Copy pairing link' }));
    await waitFor(() => expect(writeText).toHaveBeenCalledWith(PAIRING_URI));

    approve();
    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Connect Wallet' })).toBeNull());
    expect(config.state.status).toBe('connected');
  });

  it('lists announced browser wallets and shows a refused connection as cancelled', async () => {
    const wallet = new FakeWallet({ answers: { eth_requestAccounts: () => { throw new WalletRpcError(4001, 'User rejected the request.'); } } });
    const dialog = renderDialog(createFakeWalletConfig(wallet));
    fireEvent.click(within(dialog).getByRole('button', { name: /Fake Wallet/ }));
    expect((await within(dialog).findByRole('alert')).textContent).toBe('Payment was cancelled. No funds were sent.');
    expect(screen.getByRole('dialog', { name: 'Connect Wallet' })).toBeTruthy();
  });

  it('closes with Escape and with its close button', async () => {
    const config = createFakeWalletConfig(new FakeWallet());
    fireEvent.keyDown(renderDialog(config), { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    act(() => void openConnectDialog());
    fireEvent.click(screen.getByRole('button', { name: 'Close wallet dialog' }));
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
