// @vitest-environment jsdom
import { act, cleanup, configure, fireEvent, render, renderHook, screen, waitFor, within } from '@testing-library/react';
import { QueryClientProvider } from '@tanstack/react-query';
import type { ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../client/ApiError';
import { decodeCreateWithdrawal, decodeWithdrawalEligibility, decodeWithdrawalsPage, decodeWithdrawalWallet } from '../client';
import { AccountFrozenContext, FROZEN_ACCOUNT_MESSAGE } from '../shell/frozen';
import { CORRECT_PASSWORD, fakeLockDeps } from '../shell/lock/testLockDeps';
import { WebAppLockProvider } from '../shell/lock/WebAppLockProvider';
import { createTestQueryClient } from '../test-support/queryClient';
import { createTestServices, TestServices } from '../test-support/services';
import { connectFakeWallet, createFakeWalletConfig, FAKE_WALLET_ADDRESS, FakeWallet, TestWallet } from '../test-support/fakeWallet';
import { useWithdrawalMutations } from './useWithdrawalMutations';
import { WithdrawalsScreen } from './WithdrawalsScreen';

const ADDRESS = '0x52908400098527886E0F7030069857D2E4169EE7';
const NETWORKS = [
  { chainId: 1, chainKey: 'ethereum', chainName: 'Ethereum' },
  { chainId: 137, chainKey: 'polygon', chainName: 'Polygon' },
  { chainId: 56, chainKey: 'bsc', chainName: 'BNB Smart Chain' },
];
const WALLET = { walletAddress: ADDRESS, walletChainKey: 'bsc', walletChainName: 'BNB Smart Chain', availableNetworks: NETWORKS, pendingRequest: null };
const ELIGIBILITY = {
  twoFactorRequired: false,
  profileComplete: true,
  missingProfileFields: [],
  withdrawalFeeUsdt: '0',
  hasWithdrawalWallet: true,
  hasWithdrawalNetwork: true,
  withdrawalWalletChainName: 'BNB Smart Chain',
  packageSources: [{ sourceType: 'premium_package', sourceId: 'upk_1', eligible: true, package: { nameSnapshot: 'Starter' } }],
  freeRewardSources: [{ sourceType: 'free_mode_reward', sourceId: 'free_u1', eligible: true }],
};
const METHODS = [
  { id: 'tok_usdt_bsc', token: { id: 'tok_usdt_bsc', symbol: 'USDT' }, chain: { chainKey: 'bsc', chainId: 56, chainName: 'BNB Smart Chain' } },
  { id: 'tok_usdt_eth', token: { id: 'tok_usdt_eth', symbol: 'USDT' }, chain: { chainKey: 'ethereum', chainId: 1, chainName: 'Ethereum' } },
];
const WITHDRAWALS = {
  items: [
    { id: 'wd_2', sourceType: 'free_mode_reward', requestedAt: null, walletChainNameSnapshot: null, walletChainKeySnapshot: 'bsc', status: 'paid' },
    { id: 'wd_1', sourceType: 'package_downgrade_refund', requestedAt: null, walletChainNameSnapshot: null, walletChainKeySnapshot: null, status: null },
  ],
  page: 1,
  pageSize: 8,
  pageCount: 1,
  total: 2,
};

interface SetupOptions {
  wallet?: object;
  eligibility?: object;
  methods?: unknown[];
  frozen?: boolean;
  unlocked?: boolean;
  overrides?: Record<string, unknown>;
  walletConfig?: ReturnType<typeof createFakeWalletConfig>;
}

function setup({ wallet = {}, eligibility = {}, methods = METHODS, frozen = false, unlocked = false, overrides = {}, walletConfig = createFakeWalletConfig(new FakeWallet()) }: SetupOptions = {}) {
  const lock = fakeLockDeps();
  lock.unlockHeld = unlocked;
  const client = {
    withdrawalWallet: vi.fn(async () => decodeWithdrawalWallet({ ...WALLET, ...wallet })),
    withdrawalEligibility: vi.fn(async () => decodeWithdrawalEligibility({ ...ELIGIBILITY, ...eligibility })),
    withdrawals: vi.fn(async () => decodeWithdrawalsPage(WITHDRAWALS)),
    clientPaymentMethods: vi.fn(async () => ({ items: methods })),
    requestWithdrawalWalletChange: vi.fn(async () => ({})),
    cancelWithdrawalWalletChange: vi.fn(async () => ({})),
    updateWithdrawalWalletNetwork: vi.fn(async () => ({})),
    createWithdrawal: vi.fn(async () => decodeCreateWithdrawal({ action: 'created', withdrawal: { id: 'wd_3' } })),
    appLockStatus: lock.appLockStatus,
    passwordUnlock: lock.passwordUnlock,
    ...overrides,
  };
  const services = createTestServices(client as never);
  const queryClient = createTestQueryClient();
  const invalidated = () => invalidate.mock.calls.map(([filters]) => filters?.queryKey);
  const invalidate = vi.spyOn(queryClient, 'invalidateQueries');
  const onOpenProfile = vi.fn();
  const wrapper = ({ children }: { children: ReactNode }) => (
    <TestServices services={services}>
      <QueryClientProvider client={queryClient}>
        <TestWallet config={walletConfig}>
          <AccountFrozenContext.Provider value={frozen}>
            <WebAppLockProvider userId="u1" platform={lock.platform} onLogout={vi.fn()}>
              {children}
            </WebAppLockProvider>
          </AccountFrozenContext.Provider>
        </TestWallet>
      </QueryClientProvider>
    </TestServices>
  );
  return { client, lock, queryClient, invalidate, invalidated, onOpenProfile, wrapper };
}

function renderScreen(t: ReturnType<typeof setup>) {
  render(<WithdrawalsScreen onOpenProfile={t.onOpenProfile} />, { wrapper: t.wrapper });
}

const card = (title: string) => within(screen.getByRole('heading', { name: title, level: 2 }).closest('section')!);
const source = (title: string) => within(screen.getByRole('article', { name: title }));
const button = (name: string | RegExp) => screen.getByRole('button', { name });

async function confirmPassword(reason: string) {
  const dialog = within(await screen.findByRole('dialog'));
  expect(dialog.getByText(reason)).toBeInTheDocument();
  fireEvent.change(dialog.getByLabelText('Account password'), { target: { value: CORRECT_PASSWORD } });
  fireEvent.click(dialog.getByRole('button', { name: 'Confirm' }));
}

afterEach(cleanup);
// Generous: the first render loads the wallet kit's chunks and the payment dialog's, which a busy machine makes slow.
const SLOW = { timeout: 30_000 };
configure({ asyncUtilTimeout: 10_000 });

describe('withdrawal address', SLOW, () => {
  it('sets the first address after identity confirmation, with the selected network, then empties the field', async () => {
    const t = setup({ wallet: { walletAddress: null, walletChainKey: null, walletChainName: null } });
    renderScreen(t);
    await screen.findByText('No Address Added');
    const select = screen.getByLabelText('Withdrawal network') as HTMLSelectElement;
    expect([...select.options].map((o) => [o.value, o.text])).toEqual([['bsc', 'BNB Smart Chain'], ['ethereum', 'Ethereum']]);
    expect(select.value).toBe('bsc');
    expect(card('Withdrawal Address').getByText('Network: Not selected')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Update Withdrawal Network' })).toBeNull();

    const field = screen.getByLabelText('Withdrawal address') as HTMLInputElement;
    fireEvent.change(field, { target: { value: '0x12345' } });
    expect(button('Set Withdrawal Address')).toBeDisabled();
    fireEvent.change(field, { target: { value: ` ${ADDRESS} ` } });
    fireEvent.change(select, { target: { value: 'ethereum' } });
    fireEvent.click(button('Set Withdrawal Address'));
    await confirmPassword('Confirm your identity before changing withdrawal settings.');
    await waitFor(() => expect(t.client.requestWithdrawalWalletChange).toHaveBeenCalledWith({ walletAddress: ADDRESS, chainKey: 'ethereum' }));
    await waitFor(() => expect(field.value).toBe(''));
    expect(t.invalidated()).toEqual([['web-withdrawal-wallet'], ['web-withdrawal-eligibility']]);
  });

  it('keeps the text and shows the reason when confirmation is escaped or the service refuses; nothing is sent on escape', async () => {
    const refusal = new ApiError(400, 'Enter a valid wallet address.', { message: 'Enter a valid wallet address.', code: 'wallet_address_invalid' });
    const t = setup({ overrides: { requestWithdrawalWalletChange: vi.fn(async () => { throw refusal; }) } });
    renderScreen(t);
    await screen.findByText('Address Added');
    const field = screen.getByLabelText('Request new withdrawal address') as HTMLInputElement;
    fireEvent.change(field, { target: { value: '0xnot-an-address' } });
    fireEvent.click(button('Request Address Change'));
    // Escape cancels the confirmation like its Cancel button.
    fireEvent.keyDown(await screen.findByRole('dialog'), { key: 'Escape' });
    expect(await card('Withdrawal Address').findByText('Identity confirmation was cancelled.')).toBeInTheDocument();
    expect(t.client.requestWithdrawalWalletChange).not.toHaveBeenCalled();

    fireEvent.click(button('Request Address Change'));
    await confirmPassword('Confirm your identity before changing withdrawal settings.');
    expect(await card('Withdrawal Address').findByText('Enter a valid wallet address.')).toBeInTheDocument();
    expect(field.value).toBe('0xnot-an-address');
  });

  it('moves the payout network once confirmed, and names the saved network as selected', async () => {
    const t = setup({ unlocked: true });
    renderScreen(t);
    await screen.findByText('Address Added');
    expect(button('Network Selected')).toBeDisabled();
    fireEvent.change(screen.getByLabelText('Withdrawal network'), { target: { value: 'ethereum' } });
    fireEvent.click(button('Update Withdrawal Network'));
    await waitFor(() => expect(t.client.updateWithdrawalWalletNetwork).toHaveBeenCalledWith('ethereum'));
    await waitFor(() => expect(t.invalidated()).toEqual([['web-withdrawal-wallet'], ['web-withdrawal-eligibility'], ['web-withdrawals']]));
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('shows a pending change, blocks a second request and cancels it without confirmation', async () => {
    const pendingRequest = { id: 'wcr_9', requestedWalletAddress: '0x00000000000000000000000000000000000000aa', requestedWalletChainKey: 'ethereum', availableAt: '2026-12-16T10:00:00Z' };
    const t = setup({ wallet: { pendingRequest } });
    renderScreen(t);
    const box = within(await screen.findByRole('group', { name: 'Pending address change' }));
    expect(box.getByText(pendingRequest.requestedWalletAddress)).toBeInTheDocument();
    expect(box.getByText('Network: Ethereum')).toBeInTheDocument();
    expect(box.getByText(`Available at: ${new Date(pendingRequest.availableAt).toLocaleString()}`)).toBeInTheDocument();
    fireEvent.change(screen.getByLabelText('Request new withdrawal address'), { target: { value: ADDRESS } });
    expect(button('Request Address Change')).toBeDisabled();
    fireEvent.click(box.getByRole('button', { name: 'Cancel Request' }));
    await waitFor(() => expect(t.client.cancelWithdrawalWalletChange).toHaveBeenCalledWith('wcr_9'));
    expect(t.invalidated()).toEqual([['web-withdrawal-wallet'], ['web-withdrawal-eligibility']]);
  });

  it('offers nothing and keeps the address button off when the service offers no supported network', async () => {
    const t = setup({ wallet: { availableNetworks: [{ chainId: 137, chainKey: 'polygon', chainName: 'Polygon' }] } });
    renderScreen(t);
    await screen.findByText('Address Added');
    const select = screen.getByLabelText('Withdrawal network') as HTMLSelectElement;
    expect(select.options).toHaveLength(0);
    expect(select).toBeDisabled();
    fireEvent.change(screen.getByLabelText('Request new withdrawal address'), { target: { value: ADDRESS } });
    expect(button('Request Address Change')).toBeDisabled();
  });
});

describe('withdrawal requests', SLOW, () => {
  it('needs all six code digits, sends the trimmed code without a token when there is no fee, then refreshes what changed', async () => {
    const t = setup({ eligibility: { twoFactorRequired: true }, unlocked: false });
    renderScreen(t);
    const code = (await screen.findByLabelText('Google Authenticator code')) as HTMLInputElement;
    expect(screen.getByText('2FA').closest('.info-tile')).toHaveTextContent('2FARequired');
    fireEvent.change(code, { target: { value: '12a34-5' } });
    expect(code.value).toBe('12345');
    expect(source('Starter').getByRole('button', { name: 'Create Withdrawal' })).toBeDisabled();
    expect(source('Free Mode Reward').getByRole('button', { name: 'Create Withdrawal' })).toBeDisabled();
    // A pasted "123 456" keeps all six digits: no length limit cuts it before the space goes.
    expect(code).not.toHaveAttribute('maxlength');
    fireEvent.change(code, { target: { value: '123 456' } });
    expect(code.value).toBe('123456');
    expect(screen.queryByText(/Withdrawal fee/)).toBeNull();
    fireEvent.click(source('Starter').getByRole('button', { name: 'Create Withdrawal' }));
    await confirmPassword('Confirm your password before requesting a withdrawal.');
    await waitFor(() => expect(t.client.createWithdrawal).toHaveBeenCalledWith({ sourceType: 'premium_package', sourceId: 'upk_1', twoFactorCode: '123456', paymentTokenId: undefined }));
    await waitFor(() => expect(code.value).toBe(''));
    expect(t.invalidated()).toEqual([['web-withdrawals'], ['web-withdrawal-eligibility'], ['web-dashboard'], ['web-history'], ['web-payment-intents']]);
  });

  it('with a fee pays with the payout chain\'s USDT; a fee answer leaves the withdrawal list alone', async () => {
    const intent = { id: 'pi_1', status: 'pending', targetType: 'withdrawal_fee', expectedAmount: '1.5' };
    const t = setup({
      wallet: { walletChainKey: 'ethereum', walletChainName: 'Ethereum' },
      eligibility: { withdrawalFeeUsdt: '1.5' },
      unlocked: true,
      overrides: { createWithdrawal: vi.fn(async () => decodeCreateWithdrawal({ action: 'fee_payment_required', paymentIntent: intent })) },
    });
    renderScreen(t);
    expect(await screen.findByText('Fee payment: USDT on Ethereum. Your withdrawal payout network remains unchanged.')).toBeInTheDocument();
    expect(screen.getByText('Withdrawal fee: 1.5 USDT', { selector: '.withdrawal-subheading' })).toBeInTheDocument();
    expect(source('Free Mode Reward').getByText('Withdrawal fee: 1.5 USDT')).toBeInTheDocument();
    fireEvent.click(source('Free Mode Reward').getByRole('button', { name: 'Pay Fee & Create Withdrawal' }));
    await waitFor(() => expect(t.client.createWithdrawal).toHaveBeenCalledWith({ sourceType: 'free_mode_reward', sourceId: 'free_u1', twoFactorCode: undefined, paymentTokenId: 'tok_usdt_eth' }));
    const dialog = within(await screen.findByRole('dialog', { name: 'Payment' }));
    expect(dialog.getByText(/1\.5 USDT/)).toBeInTheDocument();
    expect(t.invalidated()).toEqual([['web-payment-intents']]);

    // Closing the dialog forgets the intent and refreshes what the payment may have changed.
    fireEvent.click(dialog.getByRole('button', { name: 'Close payment modal' }));
    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Payment' })).toBeNull());
    expect(t.invalidated().slice(1)).toEqual([['web-withdrawals'], ['web-withdrawal-eligibility'], ['web-payment-intents']]);
  });

  it('shows the connected wallet at the top', async () => {
    const config = createFakeWalletConfig(new FakeWallet());
    await connectFakeWallet(config);
    renderScreen(setup({ walletConfig: config }));
    expect(await screen.findByText(FAKE_WALLET_ADDRESS)).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Disconnect' })).toBeEnabled();
  });

  it('with a fee and no payment method says so and keeps every source off', async () => {
    const t = setup({ eligibility: { withdrawalFeeUsdt: '2' }, methods: [] });
    renderScreen(t);
    expect(await screen.findByText('No fee payment method is currently available.')).toBeInTheDocument();
    for (const title of ['Starter', 'Free Mode Reward']) expect(source(title).getByRole('button', { name: 'Pay Fee & Create Withdrawal' })).toBeDisabled();
  });

  it('an incomplete profile blocks package sources only and leads to the profile', async () => {
    const t = setup({
      eligibility: {
        profileComplete: false,
        missingProfileFields: ['firstName', 'dateOfBirth'],
        packageSources: [...ELIGIBILITY.packageSources, { sourceType: 'premium_package', sourceId: 'upk_2', eligible: false, package: { nameSnapshot: 'Premium' } }],
      },
    });
    renderScreen(t);
    expect(await screen.findByText('Add your first name, last name, nickname, and date of birth before withdrawing. Missing: first name, date of birth.')).toBeInTheDocument();
    expect(card('Withdrawal Eligibility').getByText('Required')).toBeInTheDocument();
    expect(source('Starter').getByRole('button', { name: 'Create Withdrawal' })).toBeDisabled();
    expect(source('Premium').getByRole('button', { name: 'Not Eligible Yet' })).toBeDisabled();
    expect(source('Premium').getByText('Locked')).toBeInTheDocument();
    expect(source('Free Mode Reward').getByRole('button', { name: 'Create Withdrawal' })).toBeEnabled();
    fireEvent.click(button('Complete Profile'));
    expect(t.onOpenProfile).toHaveBeenCalledTimes(1);
  });

  it('lists recent withdrawals with their titles, networks and statuses', async () => {
    const t = setup();
    renderScreen(t);
    const recent = card('Recent Withdrawals');
    expect(await recent.findByText('Free Reward Withdrawal')).toBeInTheDocument();
    expect(recent.getByText('— · bsc')).toBeInTheDocument();
    expect(recent.getByText('Paid')).toBeInTheDocument();
    expect(recent.getByText('Package Downgrade Refund')).toBeInTheDocument();
    expect(recent.getByText('— · Network not selected')).toBeInTheDocument();
    expect(recent.getByText('Pending')).toBeInTheDocument();
    expect(t.client.withdrawals).toHaveBeenCalledWith({ page: 1, pageSize: 8 });
  });
});

describe('failures and the frozen account', SLOW, () => {
  it('a service that does not answer shows its message in each card and no sources', async () => {
    const down = () => {
      throw new ApiError(503, 'The service is unavailable. Please try again shortly.', { code: 'service_unavailable' });
    };
    const t = setup({ overrides: { withdrawalWallet: vi.fn(async () => down()), withdrawalEligibility: vi.fn(async () => down()), withdrawals: vi.fn(async () => down()) } });
    renderScreen(t);
    await waitFor(() => expect(screen.getAllByText('The service is unavailable. Please try again shortly.')).toHaveLength(3));
    expect(screen.getByText('No eligible withdrawal sources yet.')).toBeInTheDocument();
    expect(card('Withdrawal Eligibility').getByText('Complete')).toBeInTheDocument();
    expect(screen.getByText('No Address Added')).toBeInTheDocument();
  });

  it('while frozen shows the banner, disables every change and refuses a mutation without calling the service', async () => {
    const t = setup({ frozen: true, unlocked: true, wallet: { pendingRequest: { id: 'wcr_1', requestedWalletAddress: ADDRESS, availableAt: null } } });
    renderScreen(t);
    expect(await screen.findByText('Withdrawal and wallet changes are unavailable while your account is frozen.')).toBeInTheDocument();
    await screen.findByText('Address Added');
    for (const name of ['Cancel Request', 'Request Address Change', 'Network Selected']) expect(button(name)).toBeDisabled();
    expect(screen.getByLabelText('Withdrawal network')).toBeDisabled();
    await waitFor(() => expect(source('Starter').getByRole('button', { name: 'Create Withdrawal' })).toBeDisabled());

    const { result } = renderHook(() => useWithdrawalMutations({ onAddressSaved: vi.fn(), onCreateAnswered: vi.fn(), onFeeIntent: vi.fn() }), { wrapper: t.wrapper });
    await act(async () => {
      await expect(result.current.cancelChange.mutateAsync('wcr_1')).rejects.toThrow(FROZEN_ACCOUNT_MESSAGE);
      await expect(result.current.create.mutateAsync({ sourceType: 'free_mode_reward', sourceId: 'f', twoFactorCode: '', paymentTokenId: undefined })).rejects.toThrow(FROZEN_ACCOUNT_MESSAGE);
    });
    expect(t.client.cancelWithdrawalWalletChange).not.toHaveBeenCalled();
    expect(t.client.createWithdrawal).not.toHaveBeenCalled();
  });
});
