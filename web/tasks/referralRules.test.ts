import { describe, expect, it } from 'vitest';
import { inviteLink, joinedDate, milestoneBadge, milestoneBarWidth, shownCode, thresholdLine } from './referralRules';

describe('invite link', () => {
  it.each([
    ['a plain code', 'https://app.example', 'DEMO2026', 'https://app.example/register?ref=DEMO2026'],
    ['trailing slashes of the origin go', 'https://app.example///', 'DEMO2026', 'https://app.example/register?ref=DEMO2026'],
    ['characters outside the URI-safe set are encoded', 'https://app.example', 'a b&c=d/é?#', 'https://app.example/register?ref=a%20b%26c%3Dd%2F%C3%A9%3F%23'],
    ['no code: the bare origin', 'https://app.example/', null, 'https://app.example'],
    ['an empty code: the bare origin', 'https://app.example', '', 'https://app.example'],
  ])('%s', (_case, origin, code, expected) => {
    expect(inviteLink(origin, code)).toBe(expected);
    if (code) expect(new URL(expected).searchParams.get('ref')).toBe(code);
  });

  it('shows a dash while there is no code', () => {
    expect([shownCode('DEMO2026'), shownCode(undefined), shownCode('')]).toEqual(['DEMO2026', '—', '—']);
  });
});

describe('milestones', () => {
  // [case, threshold, progress, bar width %]
  it.each([
    ['part of the way, not rounded', 3, 1, 33.33333333333333],
    ['exactly reached', 5, 5, 100],
    ['beyond the threshold is a full bar', 5, 7, 100],
    ['no progress', 4, 0, 0],
    ['a threshold of 0 leaves the bar empty', 0, 3, 0],
    ['a negative threshold too', -2, 3, 0],
  ])('bar: %s', (_case, threshold, currentMilestoneProgress, width) => {
    expect(milestoneBarWidth({ threshold, currentMilestoneProgress })).toBe(width);
  });

  it.each([
    [1, 'referral', 0, 'In Progress'],
    [5, 'referrals', 2, '2 reached'],
    [0, 'referrals', 1, '1 reached'],
  ])('threshold %i reads "… %s"; %i milestones read %s', (threshold, noun, completed, badge) => {
    expect(thresholdLine(threshold)).toBe(`${threshold} package-qualified ${noun}`);
    expect(milestoneBadge(completed)).toBe(badge);
  });

  it('join dates in the locale date form, a dash when missing or unreadable', () => {
    expect(joinedDate('2026-03-04T12:00:00Z', 'en-US')).toBe('3/4/2026');
    expect(joinedDate(null)).toBe('—');
    expect(joinedDate('not a date')).toBe('—');
  });
});
