import { describe, expect, it } from 'vitest';
import { groupBarWidth, groupCompletedShown, groupPercent, groupRewardText, groupTarget } from './groupRules';

describe('task group progress', () => {
  // [case, counts, target, badge %, bar width, completed shown]
  it.each([
    ['halfway', { requiredTaskCount: 4, totalTasks: 6, completedCount: 2 }, 4, 50, 50, 2],
    ['rounded', { requiredTaskCount: 3, totalTasks: 3, completedCount: 2 }, 3, 67, 67, 2],
    ['over the target', { requiredTaskCount: 3, totalTasks: 5, completedCount: 4 }, 3, 133, 100, 3],
    ['no required count uses all tasks', { requiredTaskCount: null, totalTasks: 4, completedCount: 1 }, 4, 25, 25, 1],
    ['missing required count', { totalTasks: 2, completedCount: 2 }, 2, 100, 100, 2],
    ['zero target', { requiredTaskCount: null, totalTasks: 0, completedCount: 0 }, 0, 0, 0, 0],
    ['a required count of 0 is used as given', { requiredTaskCount: 0, totalTasks: 5, completedCount: 2 }, 0, 0, 0, 0],
  ])('%s', (_case, counts, target, percent, width, shown) => {
    expect(groupTarget(counts)).toBe(target);
    expect(groupPercent(counts)).toBe(percent);
    expect(groupBarWidth(counts)).toBe(width);
    expect(groupCompletedShown(counts)).toBe(shown);
  });

  it.each([
    ['display texts joined', [{ displayRewardText: '+100 points' }, { displayRewardText: 'Badge', rewardType: 'badge' }], '+100 points + Badge'],
    ['type when no display text', [{ displayRewardText: null, rewardType: 'points' }, { displayRewardText: '' , rewardType: 'usdt' }], 'points + usdt'],
    ['"Reward" when neither', [{}], 'Reward'],
    ['empty list', [], null],
    ['missing list', null, null],
  ])('rewards: %s', (_case, rewards, expected) => {
    expect(groupRewardText(rewards)).toBe(expected);
  });
});
