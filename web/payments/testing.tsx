// Renders payment components the way the app does: query cache, services, the
// frozen flag and a wallet kit whose wallet is scripted.
import { QueryClientProvider, type QueryClient } from '@tanstack/react-query';
import { render, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { vi } from 'vitest';
import type { PaymentIntent } from '../client';
import { AccountFrozenContext } from '../shell/frozen';
import type { FakeClientMethods } from '../test-support/fakeClient';
import { connectFakeWallet, createFakeWalletConfig, FakeWallet, TestWallet, type FakeWalletOptions } from '../test-support/fakeWallet';
import { createTestQueryClient } from '../test-support/queryClient';
import { createTestServices, TestServices } from '../test-support/services';

export const RECIPIENT = '0x5f1c0a7e3b9d2c4e6a8b0d1f3e5c7a9b2d4f6e81';
export const TOKEN_CONTRACT = '0xdAC17F958D2ee523a2206206994597C13D831ec7';

export function intentFixture(overrides: Partial<PaymentIntent> = {}): PaymentIntent {
  return {
    id: 'pi_1',
    status: 'pending',
    expiresAt: '2099-01-01T00:00:00Z',
    targetType: 'package',
    expectedAmount: '1.5',
    token: { symbol: 'USDT', decimals: 6 },
    chainConfig: {
      chainId: 56,
      chainKey: 'bsc',
      chainName: 'BNB Smart Chain',
      nativeCurrencyName: 'BNB',
      nativeCurrencySymbol: 'BNB',
      nativeCurrencyDecimals: 18,
      rpcUrl: 'https://bsc.example/rpc',
      blockExplorerUrl: 'https://bscscan.example',
    },
    rpcUrlSnapshot: 'https://a.example/rpc,\nhttps://b.example/rpc',
    recipientWalletSnapshot: RECIPIENT,
    tokenContractSnapshot: TOKEN_CONTRACT,
    ...overrides,
  };
}

export interface PaymentHarnessOptions {
  wallet?: FakeWalletOptions;
  connected?: boolean;
  frozen?: boolean;
  client?: FakeClientMethods;
}

export async function paymentHarness(options: PaymentHarnessOptions = {}) {
  const wallet = new FakeWallet(options.wallet);
  const config = createFakeWalletConfig(wallet);
  if (options.connected ?? true) await connectFakeWallet(config);
  wallet.requests.splice(0);
  const client = {
    authorizePaymentWallet: vi.fn(async () => ({})),
    submitPaymentTx: vi.fn(async () => ({})),
    ...options.client,
  };
  const services = createTestServices(client);
  const queryClient: QueryClient = createTestQueryClient();
  const invalidated = vi.spyOn(queryClient, 'invalidateQueries');
  const wrap = (ui: ReactNode) => (
    <QueryClientProvider client={queryClient}>
      <TestServices services={services}>
        <AccountFrozenContext.Provider value={options.frozen ?? false}>
          <TestWallet config={config}>{ui}</TestWallet>
        </AccountFrozenContext.Provider>
      </TestServices>
    </QueryClientProvider>
  );
  return {
    wallet,
    config,
    /** Resolves once the dialog's wallet (connector) client is there, as it is long before a user presses a button. */
    walletReady: () =>
      waitFor(() => {
        const ready = queryClient.getQueryCache().findAll({ queryKey: ['connectorClient'] }).some((query) => query.state.status === 'success');
        if (!ready) throw new Error('wallet client not ready');
      }),
    client: services.client,
    queryClient,
    invalidated,
    render: (ui: ReactNode) => {
      const result = render(wrap(ui));
      return { ...result, rerender: (next: ReactNode) => result.rerender(wrap(next)) };
    },
  };
}

/** The query keys invalidated so far, in order. */
export function invalidatedKeys(spy: { mock: { calls: unknown[][] } }): unknown[] {
  return spy.mock.calls.map(([filters]) => (filters as { queryKey: unknown }).queryKey);
}
