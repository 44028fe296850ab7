import { afterEach, describe, expect, it } from 'vitest';
import { formatAgreementUpdatedDate } from './agreement';

const originalTz = process.env.TZ;

afterEach(() => {
  process.env.TZ = originalTz;
});

describe('formatAgreementUpdatedDate', () => {
  // Far west and far east of UTC: a calendar date must not move in either.
  it.each(['America/Los_Angeles', 'Pacific/Kiritimati'])('keeps the calendar date in %s', (zone) => {
    process.env.TZ = zone;
    expect(formatAgreementUpdatedDate({ displayUpdatedDate: '2026-03-01', updatedAt: '2025-01-01T00:00:00Z' }, 'en-US')).toBe('3/1/2026');
    expect(formatAgreementUpdatedDate({ displayUpdatedDate: '2026-12-31' }, 'en-US')).toBe('12/31/2026');
  });

  it.each([
    ['America/Los_Angeles', '2/28/2026'],
    ['Pacific/Kiritimati', '3/1/2026'],
  ])('shows updatedAt in local time in %s', (zone, expected) => {
    process.env.TZ = zone;
    expect(formatAgreementUpdatedDate({ displayUpdatedDate: null, updatedAt: '2026-03-01T02:00:00Z' }, 'en-US')).toBe(expected);
  });
});
