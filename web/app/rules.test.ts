import { describe, expect, it } from 'vitest';
import { ApiError } from '../client/ApiError';
import { initialTab, signedOutRouteForHash } from './routing';
import { headerName, restoreEndsSession, shouldForceSignOut, unreadBadgeText } from './sessionRules';
import { NAV_ITEMS, TAB_KEYS } from '../shell/navigation';

describe('signed-out route from the location hash', () => {
  it.each([
    ['#/Community?x=1', '/updates'],
    ['#community', '/updates'],
    ['#updates', '/updates'],
    ['#/about', '/about'],
    ['#HELP', '/help'],
    ['#/terms/section-2', '/terms'],
    ['# privacy ', '/privacy'],
    ['#privacy?lang=en', '/privacy'],
    ['#tap', '/login'],
    ['#dashboard', '/login'],
    ['#//about', '/login'],
    ['', '/login'],
    ['#', '/login'],
  ])('%j goes to %s', (hash, route) => {
    expect(signedOutRouteForHash(hash)).toBe(route);
  });
});

describe('initial tab', () => {
  it.each<[string, string | null, string]>([
    ['', null, 'dashboard'],
    ['', '', 'dashboard'],
    ['#tap', null, 'tap'],
    ['#tap', 'wallet', 'tap'],
    ['', 'wallet', 'wallet'],
    ['', 'nonsense', 'dashboard'],
    // An unknown hash wins over a valid stored tab.
    ['#community', 'wallet', 'dashboard'],
    ['#/tap', 'wallet', 'dashboard'],
    ['#Tap', null, 'dashboard'],
    ['#', 'history', 'history'],
  ])('hash %j with stored %j opens %s', (hash, stored, tab) => {
    expect(initialTab(hash, stored)).toBe(tab);
  });
});

describe('forced sign-out', () => {
  const frozenMessage =
    'Account frozen — You can view your account, but earning, purchases, withdrawals, and account changes are unavailable. Contact Ravelbloom if you need more information.';
  it.each<[string, unknown, boolean]>([
    ['401', new ApiError(401, 'Your session has expired. Please log in again.'), true],
    ['banned 403 by code', new ApiError(403, 'This account is banned.', { code: 'account_banned' }), true],
    ['403 mentioning a banned account', new ApiError(403, 'Your account is banned now'), true],
    ['403 mentioning a restricted account', new ApiError(403, 'This ACCOUNT IS RESTRICTED'), true],
    ['403 asking to verify the email', new ApiError(403, 'Please verify your email before continuing.'), true],
    ['frozen 403', new ApiError(403, frozenMessage, { code: 'account_frozen' }), false],
    ['other 403', new ApiError(403, 'This action is not available for your account.'), false],
    ['time-out', new ApiError(408, 'The request took too long.', { code: 'request_timeout' }), false],
    ['500', new ApiError(500, 'Something went wrong. Please try again later.'), false],
    ['503', new ApiError(503, 'Ravelbloom is temporarily under maintenance.', { code: 'maintenance_mode' }), false],
    ['network failure', new ApiError(0, "Ravelbloom can't be reached.", { code: 'network_unreachable' }), false],
    ['raw transport error', new TypeError('Failed to fetch'), false],
    ['plain error saying 401', Object.assign(new Error('401'), { status: 401 }), false],
    ['no error', null, false],
  ])('%s → %s', (_name, error, expected) => {
    expect(shouldForceSignOut(error)).toBe(expected);
  });
});

describe('restore at start', () => {
  const unreachable = new ApiError(0, "Ravelbloom can't be reached. Check your connection and try again.", { code: 'network_unreachable' });
  it.each<[string, unknown, 'clears' | 'keeps']>([
    ['401 after the refresh', new ApiError(401, 'Your session has expired. Please log in again.'), 'clears'],
    ['banned 403', new ApiError(403, 'This account is banned.', { code: 'account_banned' }), 'clears'],
    ['other 403', new ApiError(403, 'Please verify your email before continuing.'), 'clears'],
    ['400 on the refresh', new ApiError(400, 'refreshToken is required.'), 'clears'],
    ['no token even after a refresh', new Error('Session could not be restored.'), 'clears'],
    ['no answer at all', unreachable, 'keeps'],
    ['time-out', new ApiError(408, 'The request took too long.', { code: 'request_timeout' }), 'keeps'],
    ['too many requests', new ApiError(429, 'Too many requests.'), 'keeps'],
    ['500', new ApiError(500, 'Something went wrong. Please try again later.'), 'keeps'],
    ['502', new ApiError(502, 'Something went wrong. Please try again later.'), 'keeps'],
    ['maintenance', new ApiError(503, 'Ravelbloom is temporarily under maintenance.', { code: 'maintenance_mode' }), 'keeps'],
  ])('%s %s the stored session', (_name, error, outcome) => {
    expect(restoreEndsSession(error)).toBe(outcome === 'clears');
  });
});

describe('header name', () => {
  it.each<[unknown, Record<string, unknown> | null, string]>([
    [' Nick ', { displayNickname: 'Display', username: 'user' }, 'Nick'],
    ['   ', { displayNickname: ' Display ', username: 'user' }, 'Display'],
    [undefined, { displayNickname: '', username: ' user ' }, 'user'],
    [undefined, { displayNickname: ' ', username: ' ', nickname: '  raw  ' }, '  raw  '],
    [undefined, {}, ''],
    [42, { username: 'user' }, 'user'],
  ])('profile nickname %j with user %j gives %j', (profileNickname, user, expected) => {
    expect(headerName(profileNickname, user)).toBe(expected);
  });
});

describe('unread badge', () => {
  it.each<[unknown, string | null]>([
    [0, null],
    [undefined, null],
    [-3, null],
    [1, '1'],
    [99, '99'],
    [100, '99+'],
    [5000, '99+'],
  ])('%j shows %j', (count, badge) => {
    expect(unreadBadgeText(count)).toBe(badge);
  });
});

describe('navigation table', () => {
  it('has the sixteen tabs in order, with fixed subtitles only for wallet and history', () => {
    expect(NAV_ITEMS.map((item) => item.key)).toEqual([...TAB_KEYS]);
    expect(NAV_ITEMS.filter((item) => item.subtitleKey === null).map((item) => item.key)).toEqual(['wallet', 'history']);
    expect(NAV_ITEMS.filter((item) => item.spacerBefore).map((item) => item.key)).toEqual([
      'wallet',
      'notifications',
      'profile',
      'help',
    ]);
  });
});
