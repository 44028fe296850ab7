// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
import { ApiError } from '../client/ApiError';
import { sharedKeys } from '../shell/sharedQueries';
import { DashboardScreen } from './DashboardScreen';
import { renderEarningScreen } from './testing';

afterEach(cleanup);

const soon = () => new Date(Date.now() + 3_600_000).toISOString();
const past = () => new Date(Date.now() - 1000).toISOString();

const DASHBOARD = {
  points: { available: '1', totalEarned: '2', earnedToday: '3' },
  pointsByMode: { premium: { available: '6400', totalEarned: '7000', earnedToday: '120' } },
  tasks: { completedTotal: 4 },
  statistics: { totalReferrals: 2, totalPackageEarnedUsdt: '12.3456789', totalPackageSpentUsdt: 'n/a', accountCreatedAt: '2026-10-01T10:00:00Z' },
  freeMode: { isEnabled: true, dailyHits: '500', remainingDailyHits: '480' },
  premium: {
    remainingDailyHits: '700',
    remainingTotalHits: '20000',
    activePackage: { id: 'p1', nameSnapshot: 'Premium', amountUsdtSnapshot: '500', interestPercentSnapshot: '10', status: 'active', dailyAllowedHitsSnapshot: '800', totalAllowedHitsSnapshot: '24000', maturesAt: '2027-01-08T10:00:00Z' },
  },
};

const tile = (label: string) => screen.getByText(label).closest('.info-tile') as HTMLElement;

describe('DashboardScreen', () => {
  it('shows the points of the current mode, today, the package and the statistics', async () => {
    const setActiveTab = vi.fn();
    renderEarningScreen(<DashboardScreen dashboard={DASHBOARD} earningMode="premium" setActiveTab={setActiveTab} />);
    expect(screen.getByText('Available Points').nextElementSibling).toHaveTextContent('6400');
    expect(screen.getByText('Total Earned Points').nextElementSibling).toHaveTextContent('7000');
    expect(screen.getByText('Tasks Completed').nextElementSibling).toHaveTextContent('4');
    expect(screen.getByText('Today · Premium')).toBeInTheDocument();
    expect(screen.getByTestId('dashboard-today-points')).toHaveTextContent('120 points');
    expect(tile('Free Taps')).toHaveTextContent('480 / 500');
    expect(tile('Premium Taps')).toHaveTextContent('700 / 800');
    expect(screen.getByText('500 USDT · 10% reward · Active')).toBeInTheDocument();
    expect(tile('Total Taps')).toHaveTextContent('24000');
    expect(tile('Amount')).toHaveTextContent('500 USDT');
    expect(tile('Package Earnings')).toHaveTextContent('12.345679 USDT');
    expect(tile('Package Spending')).toHaveTextContent('0 USDT');
    expect(tile('Total Referrals')).toHaveTextContent('2');
    fireEvent.click(screen.getByRole('button', { name: /Start/ }));
    expect(setActiveTab).toHaveBeenCalledWith('tap');
    expect(screen.queryByText('Eligible Withdrawal Sources')).toBeNull();
  });

  it("says when the shell's last dashboard read failed, keeps the last figures, and reads again on Try again", async () => {
    const dashboard = vi.fn(async () => DASHBOARD);
    const { queryClient } = renderEarningScreen(<DashboardScreen dashboard={DASHBOARD} earningMode="premium" setActiveTab={vi.fn()} />, { client: { dashboard } });
    expect(screen.queryByRole('alert')).toBeNull();
    expect(dashboard).not.toHaveBeenCalled();
    const failed = new ApiError(502, 'Something went wrong. Please try again later.');
    await act(async () => {
      queryClient.setQueryData(sharedKeys.dashboard(), DASHBOARD);
      await queryClient.fetchQuery({ queryKey: sharedKeys.dashboard(), queryFn: () => Promise.reject(failed), staleTime: 0 }).catch(() => undefined);
    });
    const alert = await screen.findByRole('alert');
    expect(alert).toHaveTextContent('Something went wrong. Please try again later.');
    expect(screen.getByText('Available Points').nextElementSibling).toHaveTextContent('6400');
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    await waitFor(() => expect(screen.queryByRole('alert')).toBeNull());
    expect(dashboard).toHaveBeenCalledTimes(1);
  });

  it('falls back to zeros, dashes and the no-package line without data', () => {
    renderEarningScreen(<DashboardScreen dashboard={null} earningMode="free" setActiveTab={vi.fn()} />);
    expect(screen.getByText('Available Points').nextElementSibling).toHaveTextContent('0');
    expect(screen.getByText('Referrals').nextElementSibling).toHaveTextContent('0');
    expect(screen.getByText('Today · Free')).toBeInTheDocument();
    expect(tile('Free Taps')).toHaveTextContent('0 / 0');
    expect(tile('Account Created')).toHaveTextContent('—');
    expect(screen.getByText('No active premium package.')).toBeInTheDocument();
  });

  it.each([
    [[{ status: 'pending', expiresAt: soon() }, { status: 'confirmed' }], 'You have 1 pending payment'],
    [[{ status: 'pending', expiresAt: soon() }, { status: 'verifying' }, { status: 'pending', expiresAt: past() }], 'You have 2 pending payments'],
  ])('counts open payments in the banner (%#)', async (intents, line) => {
    const setActiveTab = vi.fn();
    renderEarningScreen(<DashboardScreen dashboard={DASHBOARD} earningMode="free" setActiveTab={setActiveTab} />, {
      client: { paymentIntents: vi.fn(async () => intents) },
    });
    expect(await screen.findByText(line)).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Go to Activity' }));
    expect(setActiveTab).toHaveBeenCalledWith('history');
  });

  it('lists the eligible withdrawal sources', async () => {
    const setActiveTab = vi.fn();
    const eligibility = {
      packageSources: [
        { eligible: true, sourceId: 'p0', package: { nameSnapshot: 'Starter' } },
        { eligible: false, sourceId: 'p1', package: { nameSnapshot: 'Premium' } },
      ],
      freeRewardSources: [{ eligible: true, sourceId: 'free' }],
    };
    renderEarningScreen(<DashboardScreen dashboard={DASHBOARD} earningMode="free" setActiveTab={setActiveTab} />, {
      client: { withdrawalEligibility: vi.fn(async () => eligibility) },
    });
    expect(await screen.findByText('Eligible Withdrawal Sources')).toBeInTheDocument();
    expect(screen.getByText('Starter')).toBeInTheDocument();
    expect(screen.getByText('Available package reward')).toBeInTheDocument();
    expect(screen.getByText('Free Mode Reward')).toBeInTheDocument();
    expect(screen.getAllByText('Eligible')).toHaveLength(2);
    fireEvent.click(screen.getAllByRole('button', { name: 'Open Withdrawals' })[0]);
    expect(setActiveTab).toHaveBeenCalledWith('wallet');
  });
});
