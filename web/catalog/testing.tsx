// Renders the catalog screen inside the caches, services, frozen flag and app lock it reads,
// with a catalog and an active package the test can vary.
import type { ReactNode } from 'react';
import { render } from '@testing-library/react';
import { QueryClientProvider } from '@tanstack/react-query';
import { vi } from 'vitest';
import type { ClientBoosts, ClientPackages, PackagePlan } from '../client';
import { AccountFrozenContext } from '../shell/frozen';
import { WebAppLockContext, type WebAppLockValue } from '../shell/lock/appLockContext';
import type { FakeClientMethods } from '../test-support/fakeClient';
import { createTestQueryClient } from '../test-support/queryClient';
import { createTestServices, TestServices } from '../test-support/services';
import { createFakeWalletConfig, FakeWallet, TestWallet } from '../test-support/fakeWallet';

export const PLANS: PackagePlan[] = [
  { id: 'plan_custom', key: 'custom', name: 'Custom', isCustom: true, fixedAmountUsdt: '', sortOrder: 4, durationDays: 60, customMinAmountUsdt: '1100', customMaxAmountUsdt: '200000',
    customBandsJson: [{ minAmountUsdt: 1100, dailyHitsPer1000Usdt: 1600, interestPercent: 14 }] },
  { id: 'plan_elite', key: 'elite', name: 'Elite', isCustom: false, fixedAmountUsdt: '1000', sortOrder: 3, durationDays: 45, dailyAllowedHits: 1500, interestPercent: '12' },
  { id: 'plan_starter', key: 'starter', name: 'Starter', isCustom: false, fixedAmountUsdt: '100', sortOrder: 1, durationDays: 30, dailyAllowedHits: 200, interestPercent: '8' },
  { id: 'plan_premium', key: 'premium', name: 'Premium', isCustom: false, fixedAmountUsdt: '500', sortOrder: 2, durationDays: 30, dailyAllowedHits: 800, interestPercent: '10' },
];

export const PREMIUM_ACTIVE = {
  id: 'upk_1', nameSnapshot: 'Premium', amountUsdtSnapshot: '500', interestPercentSnapshot: '10', status: 'active',
  dailyAllowedHitsSnapshot: '800', totalAllowedHitsSnapshot: '24000', type: 'fixed', packagePlanId: 'plan_premium',
};

export function packagesResponse(overrides: Partial<ClientPackages> = {}): ClientPackages {
  return { items: PLANS, purchaseEligibility: { canBuyPackage: true }, ...overrides };
}

export function boostsResponse(overrides: Partial<ClientBoosts> = {}): ClientBoosts {
  return {
    items: [
      { id: 'b1', key: 'multiplier_x2', name: 'Double Points', category: 'multiplier', priceUsdt: '15', sortOrder: 1, durationDays: 7, purchaseEligibility: { canBuy: true } },
      { id: 'b2', key: 'multifinger_2', name: 'Two Fingers', category: 'multifinger', priceUsdt: '10', sortOrder: 1, durationDays: 7,
        purchaseEligibility: { canBuy: false, reason: 'equal_or_stronger_boost_active' } },
      { id: 'b3', key: 'multifinger_5', name: 'Five Fingers', category: 'multifinger', priceUsdt: '40', sortOrder: 2, durationDays: 7,
        purchaseEligibility: { canBuy: false, reason: 'boost_payment_pending', existingPaymentIntent: { id: 'pi_boost' } } },
    ],
    activeBoosts: [{ id: 'ub1', nameSnapshot: 'Two Fingers', category: 'multifinger', effectValueSnapshot: '2', expiresAt: '2026-12-20T10:00:00.000Z' }],
    ...overrides,
  };
}

export const METHODS = { items: [{ token: { id: 'tok_usdt_bsc', symbol: 'USDT' }, chain: { chainKey: 'bsc', chainId: 56, chainName: 'BNB Smart Chain' } }] };

export function renderCatalog(ui: ReactNode, options: { frozen?: boolean; client?: FakeClientMethods; confirm?: () => Promise<void> } = {}) {
  const queryClient = createTestQueryClient();
  const requireRecentUnlock = vi.fn(async (reason?: string) => {
    void reason;
    await (options.confirm ?? (async () => undefined))();
  });
  const lock = { requireRecentUnlock } as unknown as WebAppLockValue;
  const services = createTestServices({
    clientPackages: vi.fn(async () => packagesResponse()),
    clientBoosts: vi.fn(async () => boostsResponse()),
    clientPaymentMethods: vi.fn(async () => METHODS),
    ...options.client,
  });
  const view = render(
    <TestServices services={services}>
      <QueryClientProvider client={queryClient}>
        <TestWallet config={createFakeWalletConfig(new FakeWallet())}>
          <AccountFrozenContext.Provider value={options.frozen ?? false}>
            <WebAppLockContext.Provider value={lock}>{ui}</WebAppLockContext.Provider>
          </AccountFrozenContext.Provider>
        </TestWallet>
      </QueryClientProvider>
    </TestServices>,
  );
  return { ...view, queryClient, services, client: services.client, requireRecentUnlock };
}
