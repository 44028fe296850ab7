// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { ApiError } from '../client/ApiError';
import { CatalogScreen } from './CatalogScreen';
import { DOWNGRADE_REASON, UPGRADE_REASON } from './useCatalogFlows';
import { PREMIUM_ACTIVE, boostsResponse, packagesResponse, renderCatalog } from './testing';
import { intentFixture } from '../payments/testing';

// Typing and the lazily loaded payment dialog are slow on a busy machine.
vi.setConfig({ testTimeout: 20_000 });
afterEach(cleanup);

const card = (name: string) => screen.getByRole('article', { name });
const cardButton = (name: string) => within(card(name)).getByRole('button', { name: /^(?!Toggle)/ });
/** The payment dialog, once open, shows the intent's amount. */
async function paymentDialogFor(amount: string) {
  // The dialog is its own chunk; the first one loads the wallet kit.
  const dialog = await screen.findByRole('dialog', { name: 'Payment' }, { timeout: 10_000 });
  expect(dialog).toHaveTextContent(`${amount} USDT (BNB Smart Chain)`);
  return dialog;
}
const INTENT = intentFixture({ id: 'pi_new', expectedAmount: '100' });

describe('packages without an active package', () => {
  it('offers every plan as an activation and pays the first one without asking for the password', async () => {
    const createPackagePaymentIntent = vi.fn(async () => ({ action: 'payment_required', paymentIntent: INTENT }));
    const { requireRecentUnlock, client } = renderCatalog(<CatalogScreen section="packages" setActiveTab={vi.fn()} />, { client: { createPackagePaymentIntent } });
    await screen.findByRole('article', { name: 'Starter' });
    expect(screen.getAllByRole('article').map((a) => within(a).getByRole('heading').textContent)).toEqual(['Starter', 'Premium', 'Elite', 'Custom']);
    await waitFor(() => expect(cardButton('Starter')).toBeEnabled());
    expect(cardButton('Starter')).toHaveTextContent('Activate Starter');
    expect(cardButton('Custom')).toHaveTextContent('Enter amount');
    expect(screen.getByText('No active premium package.')).toBeInTheDocument();

    await userEvent.click(cardButton('Starter'));
    await paymentDialogFor('100');
    expect(client.clientPackages).toHaveBeenCalledTimes(2); // the list, then the fresh check
    expect(createPackagePaymentIntent).toHaveBeenCalledWith({ packageKey: 'starter', customAmount: undefined, paymentTokenId: 'tok_usdt_bsc' });
    expect(requireRecentUnlock).not.toHaveBeenCalled();
  });

  it('cleans the custom amount, estimates it, and sends it as a number', async () => {
    const createPackagePaymentIntent = vi.fn(async () => ({ action: 'payment_required', paymentIntent: INTENT }));
    renderCatalog(<CatalogScreen section="packages" setActiveTab={vi.fn()} />, { client: { createPackagePaymentIntent } });
    const field = await screen.findByLabelText('Custom amount');
    await userEvent.type(field, '2a5.0.5');
    expect(field).toHaveValue('25.05');
    expect(screen.getByText('Enter an amount between 1,100 USDT and 200,000 USDT.')).toBeInTheDocument();
    expect(cardButton('Custom')).toBeDisabled();
    await userEvent.tab();
    expect(field).toHaveValue('');
    await userEvent.type(field, '999999');
    expect(field).toHaveValue('200000');
    await userEvent.clear(field);
    await userEvent.type(field, '2500');
    const custom = within(card('Custom'));
    expect(custom.getByText('4000')).toBeInTheDocument();
    expect(custom.getByText('14%')).toBeInTheDocument();
    await userEvent.click(custom.getByRole('button', { name: 'Toggle reward display' }));
    expect(custom.getByText('$350')).toBeInTheDocument();
    expect(within(card('Starter')).getByText('$8')).toBeInTheDocument(); // one flag for the whole screen

    await userEvent.click(cardButton('Custom'));
    await waitFor(() => expect(createPackagePaymentIntent).toHaveBeenCalledWith({ packageKey: 'custom', customAmount: 2500, paymentTokenId: 'tok_usdt_bsc' }));
  });

  it('without a payment method no activation is possible', async () => {
    renderCatalog(<CatalogScreen section="packages" setActiveTab={vi.fn()} />, { client: { clientPaymentMethods: vi.fn(async () => ({ items: [] })) } });
    await screen.findByRole('article', { name: 'Starter' });
    expect(cardButton('Starter')).toBeDisabled();
  });
});

describe('package changes', () => {
  const withPremium = () => vi.fn(async () => packagesResponse({ activeUserPackage: PREMIUM_ACTIVE, purchaseEligibility: { canBuyPackage: true, reason: 'active_package_exists' } }));

  it('labels plans against the active amount and the range ends', async () => {
    renderCatalog(<CatalogScreen section="packages" setActiveTab={vi.fn()} />, { client: { clientPackages: withPremium() } });
    await screen.findByText('500 USDT · 10% reward · Active');
    await waitFor(() => expect(cardButton('Elite')).toBeEnabled());
    expect(['Starter', 'Premium', 'Elite', 'Custom'].map((name) => cardButton(name).textContent)).toEqual(['Downgrade', 'Current Package', 'Upgrade', 'Enter amount']);
    expect(cardButton('Premium')).toBeDisabled();
  });

  it('an upgrade asks for the password first; a cancelled confirmation creates nothing and says nothing', async () => {
    const createPackagePaymentIntent = vi.fn(async () => ({ action: 'payment_required', paymentIntent: INTENT }));
    let allow = false;
    const { requireRecentUnlock } = renderCatalog(<CatalogScreen section="packages" setActiveTab={vi.fn()} />, {
      client: { clientPackages: withPremium(), createPackagePaymentIntent },
      confirm: async () => {
        if (!allow) throw new Error('Identity confirmation was cancelled.');
      },
    });
    await waitFor(() => expect(cardButton('Elite')).toBeEnabled());
    await userEvent.click(cardButton('Elite'));
    await waitFor(() => expect(requireRecentUnlock).toHaveBeenCalledWith(UPGRADE_REASON));
    expect(createPackagePaymentIntent).not.toHaveBeenCalled();
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();

    allow = true;
    await userEvent.click(cardButton('Elite'));
    await paymentDialogFor('100');
    expect(createPackagePaymentIntent).toHaveBeenCalledWith({ packageKey: 'elite', customAmount: undefined, paymentTokenId: 'tok_usdt_bsc' });
  });

  it('a downgrade goes through the modal and the password, then refreshes and offers the withdrawals', async () => {
    const setActiveTab = vi.fn();
    const createPackagePaymentIntent = vi.fn(async () => ({ action: 'changed', withdrawalRequest: { id: 'wd_1' } }));
    const { queryClient, requireRecentUnlock } = renderCatalog(<CatalogScreen section="packages" setActiveTab={setActiveTab} />, {
      client: { clientPackages: withPremium(), createPackagePaymentIntent },
    });
    const invalidate = vi.spyOn(queryClient, 'invalidateQueries');
    await waitFor(() => expect(cardButton('Starter')).toBeEnabled());

    await userEvent.click(cardButton('Starter'));
    const modal = await screen.findByRole('dialog', { name: 'Confirm downgrade' });
    expect(modal).toHaveTextContent('You are about to downgrade to Starter. This action is not reversible.');
    expect(within(modal).getByRole('button', { name: 'Close confirmation' })).toHaveFocus();
    await userEvent.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    expect(requireRecentUnlock).not.toHaveBeenCalled();

    await userEvent.click(cardButton('Starter'));
    await userEvent.click(await screen.findByRole('button', { name: 'Confirm Downgrade' }));
    const notice = await screen.findByRole('dialog', { name: 'Package downgraded' });
    expect(requireRecentUnlock).toHaveBeenCalledWith(DOWNGRADE_REASON);
    expect(createPackagePaymentIntent).toHaveBeenCalledWith({ packageKey: 'starter', customAmount: undefined });
    expect(invalidate.mock.calls.map(([filters]) => filters?.queryKey?.[0]).sort()).toEqual(
      ['web-client-packages', 'web-dashboard', 'web-history', 'web-payment-intents', 'web-withdrawal-eligibility', 'web-withdrawals'],
    );
    await userEvent.click(within(notice).getByRole('button', { name: 'View Withdrawals' }));
    expect(setActiveTab).toHaveBeenCalledWith('wallet');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
  });

  it('the modal keeps Tab and Shift+Tab inside', async () => {
    renderCatalog(<CatalogScreen section="packages" setActiveTab={vi.fn()} />, { client: { clientPackages: withPremium() } });
    await waitFor(() => expect(cardButton('Starter')).toBeEnabled());
    await userEvent.click(cardButton('Starter'));
    const modal = await screen.findByRole('dialog', { name: 'Confirm downgrade' });
    const [close, cancel, confirm] = within(modal).getAllByRole('button');
    await userEvent.tab();
    expect(cancel).toHaveFocus();
    await userEvent.tab();
    expect(confirm).toHaveFocus();
    await userEvent.tab();
    expect(close).toHaveFocus();
    await userEvent.tab({ shift: true });
    expect(confirm).toHaveFocus();
  });

  it.each([
    ['no withdrawal address', new ApiError(409, 'Add a withdrawal wallet address before downgrading so the refund can be sent.', { code: 'purchase_withdrawal_wallet_required' }),
      'Withdrawal address needed', 'Add Withdrawal Address'],
    ['another refusal', new ApiError(409, 'This package is already active.', { code: 'purchase_same_package' }), 'Package change failed', undefined],
  ])('a failed downgrade: %s', async (_, error, title, action) => {
    const createPackagePaymentIntent = vi.fn(async () => {
      throw error;
    });
    renderCatalog(<CatalogScreen section="packages" setActiveTab={vi.fn()} />, { client: { clientPackages: withPremium(), createPackagePaymentIntent } });
    await waitFor(() => expect(cardButton('Starter')).toBeEnabled());
    await userEvent.click(cardButton('Starter'));
    await userEvent.click(await screen.findByRole('button', { name: 'Confirm Downgrade' }));
    const notice = await screen.findByRole('dialog', { name: title });
    expect(screen.queryByRole('dialog', { name: 'Confirm downgrade' })).not.toBeInTheDocument();
    if (action) expect(within(notice).getByRole('button', { name: action })).toBeInTheDocument();
    else expect(notice).toHaveTextContent('This package is already active.');
  });
});

describe('existing payments', () => {
  const pendingFresh = () => packagesResponse({ purchaseEligibility: { canBuyPackage: false, reason: 'pending_payment_exists', existingPaymentIntent: { id: 'pi_old' } } });

  it('the banner explains a pending payment and leads to Activity', async () => {
    const setActiveTab = vi.fn();
    renderCatalog(<CatalogScreen section="packages" setActiveTab={setActiveTab} />, { client: { clientPackages: vi.fn(async () => pendingFresh()) } });
    const banner = await screen.findByText('You already have a pending payment. You can continue it or cancel it from Activity.');
    expect(cardButton('Starter')).toHaveTextContent('Unavailable');
    await userEvent.click(within(banner.parentElement as HTMLElement).getByRole('button', { name: 'Open Activity' }));
    expect(setActiveTab).toHaveBeenCalledWith('history');
  });

  it.each([
    ['pending', 'open', null],
    ['verifying', 'open', null],
    ['confirmed', 'notice', 'Payment is being finalized'],
    ['failed', 'notice', 'Existing payment found'],
  ])('the fresh check finds an intent that is %s', async (status, outcome, title) => {
    // The cached list was taken before the other payment began; the fresh read finds it.
    const clientPackages = vi.fn().mockResolvedValueOnce(packagesResponse()).mockResolvedValue(pendingFresh());
    const getPaymentIntent = vi.fn(async () => {
      if (status === 'failed') throw new ApiError(404, 'The requested item could not be found.');
      return intentFixture({ id: 'pi_old', status, expectedAmount: '7' });
    });
    const createPackagePaymentIntent = vi.fn();
     renderCatalog(<CatalogScreen section="packages" setActiveTab={vi.fn()} />, {
      client: { clientPackages, getPaymentIntent, createPackagePaymentIntent },
    });
    await waitFor(() => expect(cardButton('Starter')).toBeEnabled());
    await userEvent.click(cardButton('Starter'));
    if (outcome === 'open') {
      await paymentDialogFor('7');
    } else {
      const notice = await screen.findByRole('dialog', { name: title as string });
      expect(within(notice).getByRole('button', { name: 'Open Activity' })).toBeInTheDocument();
      expect(screen.queryByRole('dialog', { name: 'Payment' })).not.toBeInTheDocument();
    }
    expect(getPaymentIntent).toHaveBeenCalledWith('pi_old');
    expect(createPackagePaymentIntent).not.toHaveBeenCalled();
  });

  it('a create refused because a payment exists opens that payment', async () => {
    const createPackagePaymentIntent = vi.fn(async () => {
      throw new ApiError(409, 'A payment for this purchase is already open.', { code: 'purchase_intent_exists', existingPaymentIntentId: 'pi_race' });
    });
    const getPaymentIntent = vi.fn(async () => intentFixture({ id: 'pi_race', expectedAmount: '8' }));
     renderCatalog(<CatalogScreen section="packages" setActiveTab={vi.fn()} />, { client: { createPackagePaymentIntent, getPaymentIntent } });
    await waitFor(() => expect(cardButton('Starter')).toBeEnabled());
    await userEvent.click(cardButton('Starter'));
    await paymentDialogFor('8');
  });
});

describe('boosts', () => {
  it('lists active boosts and the offers by category with their state', async () => {
    renderCatalog(<CatalogScreen section="boosts" setActiveTab={vi.fn()} />);
    await screen.findByRole('article', { name: 'Double Points' });
    expect(screen.getByText('2x taps')).toBeInTheDocument();
    expect(screen.getByText(/^Multifinger · Expires /)).toBeInTheDocument();
    expect(cardButton('Double Points')).toHaveTextContent('Purchase');
    expect(cardButton('Two Fingers')).toBeDisabled();
    expect(within(card('Two Fingers')).getByText('You already have an equal or stronger boost active.')).toBeInTheDocument();
    expect(cardButton('Five Fingers')).toHaveTextContent('Continue Payment');
    expect(cardButton('Five Fingers')).toBeEnabled();
    expect(screen.getByRole('heading', { name: 'Multiplier Boosts' })).toBeInTheDocument();
  });

  it('buys a boost without asking for the password', async () => {
    const createBoostPaymentIntent = vi.fn(async () => intentFixture({ id: 'pi_boost_new', expectedAmount: '15' }));
    const { requireRecentUnlock } = renderCatalog(<CatalogScreen section="boosts" setActiveTab={vi.fn()} />, { client: { createBoostPaymentIntent } });
    await waitFor(() => expect(cardButton('Double Points')).toBeEnabled());
    await userEvent.click(cardButton('Double Points'));
    await paymentDialogFor('15');
    expect(createBoostPaymentIntent).toHaveBeenCalledWith({ boostKey: 'multiplier_x2', paymentTokenId: 'tok_usdt_bsc' });
    expect(requireRecentUnlock).not.toHaveBeenCalled();
  });

  it('without a payment method a boost press says so', async () => {
    renderCatalog(<CatalogScreen section="boosts" setActiveTab={vi.fn()} />, { client: { clientPaymentMethods: vi.fn(async () => ({ items: [] })) } });
    await waitFor(() => expect(cardButton('Double Points')).toBeEnabled());
    await userEvent.click(cardButton('Double Points'));
    expect(await screen.findByRole('dialog', { name: 'Payment method needed' })).toHaveTextContent('Choose a payment network before continuing.');
  });

  it('a refused purchase shows its notice and the error below the lists until the next attempt', async () => {
    const createBoostPaymentIntent = vi.fn().mockRejectedValueOnce(new ApiError(409, 'You already have an equal or stronger boost active.', { code: 'purchase_equal_or_stronger_boost_active' }))
      .mockResolvedValue(intentFixture({ id: 'pi_2' }));
    renderCatalog(<CatalogScreen section="boosts" setActiveTab={vi.fn()} />, { client: { createBoostPaymentIntent } });
    await waitFor(() => expect(cardButton('Double Points')).toBeEnabled());
    await userEvent.click(cardButton('Double Points'));
    const notice = await screen.findByRole('dialog', { name: 'Boost purchase unavailable' });
    expect(screen.getAllByText('You already have an equal or stronger boost active.').length).toBeGreaterThanOrEqual(2);
    await userEvent.keyboard('{Escape}');
    expect(notice).not.toBeInTheDocument();
    expect(screen.getByRole('alert')).toHaveTextContent('You already have an equal or stronger boost active.');
    await userEvent.click(cardButton('Double Points'));
    await waitFor(() => expect(screen.queryByRole('alert')).not.toBeInTheDocument());
  });
});

describe('when the world fails', () => {
  it('a list that cannot load shows the failure and the empty text', async () => {
    renderCatalog(<CatalogScreen section="packages" setActiveTab={vi.fn()} />, {
      client: { clientPackages: vi.fn(async () => Promise.reject(new ApiError(408, 'The request took too long. Please check your connection and try again.'))) },
    });
    expect(await screen.findByRole('alert')).toHaveTextContent('The request took too long.');
    expect(screen.getByText('No packages available.')).toBeInTheDocument();
  });

  it('a failed fresh check ends in a notice and keeps the typed amount', async () => {
    const clientPackages = vi.fn().mockResolvedValueOnce(packagesResponse()).mockRejectedValue(new ApiError(500, 'Something went wrong. Please try again later.'));
    renderCatalog(<CatalogScreen section="packages" setActiveTab={vi.fn()} />, { client: { clientPackages } });
    const field = await screen.findByLabelText('Custom amount');
    await userEvent.type(field, '5000');
    await userEvent.click(cardButton('Custom'));
    expect(await screen.findByRole('dialog', { name: 'Could not check package' })).toHaveTextContent('Something went wrong. Please try again later.');
    expect(field).toHaveValue('5000');
  });

  it('a frozen account disables every purchase and explains why', async () => {
    renderCatalog(<CatalogScreen section="boosts" setActiveTab={vi.fn()} />, { frozen: true, client: { clientBoosts: vi.fn(async () => boostsResponse()) } });
    await screen.findByRole('article', { name: 'Double Points' });
    expect(cardButton('Double Points')).toBeDisabled();
    expect(cardButton('Double Points')).toHaveTextContent('Account Frozen');
    expect(cardButton('Double Points')).toHaveAttribute('title', 'Account frozen: boost purchases are unavailable.');
    expect(screen.getByRole('alert')).toHaveTextContent('Account frozen');
  });
});
