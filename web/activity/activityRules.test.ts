import { describe, expect, it } from 'vitest';
import { activityIcon, activityTone, filterLabel, normaliseTitle, totalCaption, typeLabel } from './activityRules';

describe('normaliseTitle', () => {
  it.each([
    [undefined, 'Activity'],
    ['', 'Activity'],
    ['Package Purchase By Admin · Gold', 'Gold Package Purchase'],
    ['Withdrawal Request', 'Withdrawal'],
    ['Package Downgrade Withdrawal Request', 'Downgrade Refund'],
    ['Bonus Credit By Admin', 'Bonus Credit'],
    ['  boost payment  ', 'Boost Payment'],
    ['PACKAGE ACTIVATED BY ADMIN', 'Package Activated'],
    ['Withdrawal Wallet Updated', 'Wallet Updated'],
    // Several separators: everything after the first one is the leading part.
    ['Task Reward · Read the guide · Day 2', 'Read the guide · Day 2 Task Reward'],
    // The suffixes go in order: " By Admin" first, then " Withdrawal Request".
    ['Refund Withdrawal Request By Admin · Gold', 'Gold Refund'],
    // Only a suffix after a space is removed.
    ['By Admin · Gold', 'Gold By Admin'],
    // A separator at the very end is trimmed away with the title's blanks.
    ['Package Payment ·  ', 'Package Payment ·'],
    // Table titles only match whole; a dotted title is not looked up.
    ['Package Purchase · Starter', 'Starter Package Purchase'],
    ['Premium Package Payment', 'Package Payment'],
    ['Package downgrade refund', 'Downgrade Refund'],
    ['Package Downgrade', 'Downgrade'],
    ['Free Tap Rewards', 'Free Tap Rewards'],
  ])('%j → %j', (title, shown) => {
    expect(normaliseTitle(title)).toBe(shown);
  });
});

describe('type rules', () => {
  it.each([
    // type, direction, label, icon, tone
    ['package_downgrade_withdrawal', '', 'Refund', 'send', 'primary'],
    ['package_downgrade_withdrawal', 'credit', 'Refund', 'send', 'success'],
    ['withdrawals', 'debit', 'Withdrawal', 'send', 'danger'],
    ['packages', '', 'Package', 'package-check', 'primary'],
    ['boosts', '', 'Boost', 'zap', 'primary'],
    ['referrals', 'credit', 'Referral', 'users', 'success'],
    ['tasks', 'credit', 'Task', 'gift', 'success'],
    ['daily_reward', '', 'Reward', 'sparkles', 'neutral'],
    ['earnings', '', 'Earning', 'arrow-up-right', 'success'],
    ['spending', '', 'Spending', 'arrow-down-left', 'danger'],
    ['admin_adjustment', 'debit', 'Admin Adjustment', 'arrow-down-left', 'danger'],
    ['admin_adjustment', 'credit', 'Admin Adjustment', 'arrow-up-right', 'success'],
    ['BOOST_TASK', '', 'Boost', 'gift', 'primary'],
    ['other', '', 'Other', 'sparkles', 'neutral'],
  ])('%s (%s): %s, %s, %s', (type, direction, label, icon, tone) => {
    expect(typeLabel(type)).toBe(label);
    expect(activityIcon(type, direction)).toBe(icon);
    expect(activityTone(type, direction)).toBe(tone);
  });

  it.each([
    ['all', 'All', 'Total activity records'],
    ['earnings', 'Earnings', 'Earnings records'],
    ['withdrawals', 'Withdrawals', 'Withdrawals records'],
  ] as const)('filter %s is labelled %s', (filter, label, caption) => {
    expect(filterLabel(filter)).toBe(label);
    expect(totalCaption(filter)).toBe(caption);
  });

  it('spells multi-word types word by word', () => {
    expect(filterLabel('package_downgrade_refund')).toBe('Package Downgrade Refund');
  });
});
