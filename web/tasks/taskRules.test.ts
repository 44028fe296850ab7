import { describe, expect, it } from 'vitest';
import { taskAccentColor, taskBadge, taskButtonDisabled, taskButtonLabel, type TaskItem } from './taskRules';

const task = (fields: Partial<TaskItem> = {}): TaskItem => ({
  id: 't1',
  title: 'Visit',
  linkUrl: 'https://example.test/page',
  isRepeatable: false,
  latestClaim: null,
  cooldownRemainingSeconds: 0,
  claimableNow: true,
  actionLabel: null,
  ...fields,
});
const claimed = { id: 'c1', claimedAt: '2026-12-01T10:00:00Z' };
const idle = { canClaim: false, secondsLeft: 0, opening: false };

describe('task action button', () => {
  // [case, task, button state, pending, frozen, label, disabled]
  it.each([
    ['idle with an action label', task({ actionLabel: 'Visit' }), idle, false, false, { text: 'Visit' }, false],
    ['idle without an action label', task(), idle, false, false, { key: 'web.tasks.claim' }, false],
    ['an empty action label', task({ actionLabel: '' }), idle, false, false, { key: 'web.tasks.claim' }, false],
    ['opening the view', task(), { ...idle, opening: true }, false, false, { key: 'web.tasks.opening' }, true],
    ['counting down', task(), { ...idle, secondsLeft: 15 }, false, false, { key: 'web.tasks.verifying_value1_s', values: { value1: 15 } }, true],
    ['time is up', task(), { ...idle, canClaim: true }, false, false, { key: 'web.tasks.claim_reward' }, false],
    ['claim in flight', task(), { ...idle, canClaim: true }, true, false, { key: 'web.tasks.claiming' }, true],
    ['frozen wins over everything', task({ latestClaim: claimed, claimableNow: false }), { ...idle, canClaim: true }, true, true, { key: 'web.tasks.account_frozen' }, true],
    ['claiming wins over done', task({ latestClaim: claimed, claimableNow: false }), idle, true, false, { key: 'web.tasks.claiming' }, true],
    ['one-time task done', task({ latestClaim: claimed, claimableNow: false }), idle, false, false, { key: 'web.tasks.completed' }, true],
    ['done wins over a cooldown', task({ latestClaim: claimed, claimableNow: false, cooldownRemainingSeconds: 9 }), idle, false, false, { key: 'web.tasks.completed' }, true],
    ['repeatable cooling down', task({ isRepeatable: true, latestClaim: claimed, claimableNow: false, cooldownRemainingSeconds: 42 }), idle, false, false, { text: '42s' }, true],
    ['cooldown wins over opening', task({ isRepeatable: true, cooldownRemainingSeconds: 3 }), { ...idle, opening: true }, false, false, { text: '3s' }, true],
    ['repeatable claimed before, ready again', task({ isRepeatable: true, latestClaim: claimed }), idle, false, false, { key: 'web.tasks.claim' }, false],
    ['not claimable for the service', task({ claimableNow: false }), { ...idle, canClaim: true }, false, false, { key: 'web.tasks.claim_reward' }, true],
  ] as const)('%s', (_case, t, state, pending, accountFrozen, label, disabled) => {
    const input = { task: t, state, pending, accountFrozen };
    expect(taskButtonLabel(input)).toEqual(label);
    expect(taskButtonDisabled(input)).toBe(disabled);
  });
});

describe('task card badge', () => {
  it.each([
    ['claimable', task(), { key: 'web.tasks.claimable' }, true],
    ['claimable wins over a stale claim', task({ isRepeatable: true, latestClaim: claimed }), { key: 'web.tasks.claimable' }, true],
    ['cooldown', task({ isRepeatable: true, claimableNow: false, latestClaim: claimed, cooldownRemainingSeconds: 42 }), { text: '42s' }, false],
    ['done', task({ claimableNow: false, latestClaim: claimed }), { key: 'web.tasks.done' }, false],
    ['locked', task({ claimableNow: false }), { key: 'web.tasks.locked' }, false],
  ] as const)('%s', (_case, t, label, highlighted) => {
    expect(taskBadge(t)).toEqual({ label, highlighted });
  });
});

describe('task accent colour', () => {
  const card = (title: string, linkUrl = 'https://example.test/', description: string | null = null) => ({ title, linkUrl, description });
  it.each([
    ['YouTube by name', card('Watch on YouTube'), 0, '#ef4444'],
    ['YouTube short link', card('Watch', 'https://youtu.be/abc'), 0, '#ef4444'],
    ['Twitter by name', card('Follow us', 'https://example.test', 'on Twitter'), 0, '#38bdf8'],
    ['X host name', card('Follow', 'https://x.com/ravelbloom'), 0, '#38bdf8'],
    ['X host with www', card('Follow', 'https://www.x.com/ravelbloom'), 0, '#38bdf8'],
    ['telegram', card('Join TELEGRAM'), 0, '#2dd4ff'],
    ['Telegram short link', card('Join', 'https://t.me/ravelbloom'), 0, '#2dd4ff'],
    ['instagram', card('Instagram'), 0, '#e879f9'],
    ['facebook', card('Like on Facebook'), 0, '#3b82f6'],
    ['discord', card('Discord'), 0, '#818cf8'],
    ['tiktok', card('TikTok'), 0, '#f472b6'],
    // Rows are tried in table order.
    ['Discord title with a Telegram link', card('Join our Discord', 'https://t.me/ravelbloom'), 0, '#2dd4ff'],
    ['YouTube beats TikTok', card('TikTok and YouTube'), 0, '#ef4444'],
    ['a host that only ends like X', card('Files', 'https://dropbox.com/s/file'), 0, '#f59e0b'],
    ['a host that only ends like Telegram', card('Chat', 'https://chat.me/room'), 1, '#fb7185'],
    ['palette at position 2', card('Plain'), 2, '#a78bfa'],
    ['palette at position 5', card('Plain'), 5, '#6bff2f'],
    ['palette wraps at 6', card('Plain'), 6, '#f59e0b'],
    ['palette wraps at 10', card('Plain'), 10, '#2dd4bf'],
  ])('%s', (_case, fields, index, colour) => {
    expect(taskAccentColor(fields, index)).toBe(colour);
  });
});
