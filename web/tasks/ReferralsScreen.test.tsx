// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, screen, within } from '@testing-library/react';
import { decodeReferralCode, decodeReferrals } from '../client';
import type { FakeClientMethods } from '../test-support/fakeClient';
import { ReferralsScreen } from './ReferralsScreen';
import { renderTasksScreen } from './testing';

const REFERRALS = {
  totalInvited: 3,
  qualifiedInvited: 2,
  packageQualifiedInvited: 7,
  milestoneRules: [
    { id: 'm1', title: 'First friend', description: 'One friend with a package.', threshold: 1, rewardText: '+50 points', currentMilestoneProgress: 0, completedMilestones: 7, packageQualifiedInvited: 7 },
    { id: 'm5', title: '', description: null, threshold: 5, rewardText: '+500 points', currentMilestoneProgress: 7, completedMilestones: 0, packageQualifiedInvited: 7 },
    { id: 'm0', title: 'Unset', description: null, threshold: 0, rewardText: 'n/a', currentMilestoneProgress: 3, completedMilestones: 0, packageQualifiedInvited: 7 },
  ],
  invited: [
    { id: 'r1', invitedUser: { nickname: 'mira' }, appliedAt: '2026-12-05T10:00:00Z', status: 'qualified', emailVerifiedAt: '2026-12-05T11:00:00Z', packagePurchaseQualifiedCount: 1 },
    { id: 'r2', invitedUser: null, appliedAt: null, status: 'pending', emailVerifiedAt: null, packagePurchaseQualifiedCount: 0 },
  ],
};

let writeText: ReturnType<typeof vi.fn>;
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  writeText = vi.fn(async () => undefined);
  Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const flush = async () => {
  for (let i = 0; i < 5; i += 1) await act(() => vi.advanceTimersByTimeAsync(0));
};
const fail = (): Promise<never> => Promise.reject(new Error('Service unavailable.'));

function setup(client: FakeClientMethods) {
  return renderTasksScreen(<ReferralsScreen webAppOrigin="https://app.example/" />, { client });
}

describe('ReferralsScreen', { timeout: 30_000 }, () => {
  it('copies the code as it is and the link encoded; the mark moves to the last copy and goes after 1800 ms', async () => {
    setup({ referralCode: async () => decodeReferralCode({ code: 'A B/7' }), referrals: async () => decodeReferrals(REFERRALS) });
    await flush();
    expect(screen.getByTestId('referral-code')).toHaveTextContent('A B/7');
    expect(screen.getByTestId('invite-link')).toHaveTextContent('https://app.example/register?ref=A%20B%2F7');
    fireEvent.click(screen.getByRole('button', { name: 'Copy referral code' }));
    await flush();
    expect(writeText).toHaveBeenLastCalledWith('A B/7');
    expect(screen.getAllByText('Copied')).toHaveLength(1);
    await act(() => vi.advanceTimersByTimeAsync(1000));
    fireEvent.click(screen.getByRole('button', { name: 'Copy invite link' }));
    await flush();
    expect(writeText).toHaveBeenLastCalledWith('https://app.example/register?ref=A%20B%2F7');
    const marks = screen.getAllByRole('status').map((s) => s.textContent);
    expect(marks).toEqual(['', 'Copied']);
    // The link's mark lasts its own 1800 ms, not what was left of the code's.
    await act(() => vi.advanceTimersByTimeAsync(1799));
    expect(screen.getByText('Copied')).toBeInTheDocument();
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(screen.queryByText('Copied')).toBeNull();
  });

  it('a refused clipboard write shows no mark', async () => {
    writeText.mockRejectedValueOnce(new Error('denied'));
    setup({ referralCode: async () => decodeReferralCode({ code: 'DEMO2026' }), referrals: async () => decodeReferrals(REFERRALS) });
    await flush();
    fireEvent.click(screen.getByRole('button', { name: 'Copy referral code' }));
    await flush();
    expect(screen.queryByText('Copied')).toBeNull();
  });

  it('without a code: a dash, both copy buttons disabled and the bare origin as the link', async () => {
    setup({ referralCode: fail, referrals: async () => decodeReferrals(REFERRALS) });
    await flush();
    expect(screen.getByTestId('referral-code')).toHaveTextContent('—');
    expect(screen.getByTestId('invite-link')).toHaveTextContent(/^https:\/\/app\.example$/);
    expect(screen.getByRole('button', { name: 'Copy referral code' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Copy invite link' })).toBeDisabled();
  });

  it('shows the counts, each milestone with its threshold, progress, badge and bar, and the invited users', async () => {
    setup({ referralCode: async () => decodeReferralCode({ code: 'DEMO2026' }), referrals: async () => decodeReferrals(REFERRALS) });
    await flush();
    expect(screen.getByText('Total Invited').nextElementSibling).toHaveTextContent('3');
    expect(screen.getByText('Package Qualified').nextElementSibling).toHaveTextContent('7');
    const bars = screen.getAllByRole('progressbar');
    expect(bars.map((b) => (b.firstElementChild as HTMLElement).style.width)).toEqual(['0%', '100%', '0%']);
    expect(screen.getByText('1 package-qualified referral')).toBeInTheDocument();
    expect(screen.getByText('5 package-qualified referrals')).toBeInTheDocument();
    expect(screen.getByText('7 / 5')).toBeInTheDocument();
    expect(screen.getByText('7 reached')).toBeInTheDocument();
    expect(screen.getAllByText('In Progress')).toHaveLength(2);
    expect(screen.getByRole('heading', { name: 'Referral Milestone', level: 3 })).toBeInTheDocument();
    expect(screen.getAllByText('Total package-qualified referrals: 7')).toHaveLength(3);

    const [mira, unnamed] = screen.getAllByRole('listitem');
    expect(within(mira).getByText('mira')).toBeInTheDocument();
    expect(within(mira).getByText('Qualified')).toBeInTheDocument();
    expect(mira).toHaveTextContent('Verified: Yes • Packages: 1');
    expect(within(unnamed).getByText('User')).toBeInTheDocument();
    expect(within(unnamed).getByText('Joined: —')).toBeInTheDocument();
    expect(unnamed).toHaveTextContent('Verified: No • Packages: 0');
  });

  it('a failed referrals list: the error with Try again in the invited card, dashes rather than zeros, and no milestones', async () => {
    setup({ referralCode: async () => decodeReferralCode({ code: 'DEMO2026' }), referrals: fail });
    await flush();
    const invitedCard = screen.getByRole('heading', { name: 'Invited Users' }).parentElement!;
    expect(within(invitedCard).getByRole('alert')).toHaveTextContent('Service unavailable.');
    expect(within(invitedCard).getByRole('button', { name: 'Try again' })).toBeInTheDocument();
    for (const label of ['Total Invited', 'Qualified', 'Package Qualified']) expect(screen.getByText(label).nextElementSibling).toHaveTextContent('—');
    expect(screen.getByText('No active referral milestone reward is configured.')).toBeInTheDocument();
    expect(screen.queryByText('No invited users yet.')).toBeNull();
  });

  it.each([
    ['loading', () => new Promise(() => undefined), 'Loading referrals...'],
    ['empty', async () => decodeReferrals({ ...REFERRALS, invited: [] }), 'No invited users yet.'],
  ])('%s invited list', async (_case, referrals, text) => {
    setup({ referralCode: async () => decodeReferralCode({ code: 'DEMO2026' }), referrals: referrals as never });
    await flush();
    expect(screen.getByText(text)).toBeInTheDocument();
  });
});
