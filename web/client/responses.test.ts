import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { ResponseShapeError } from './decode';
import { RavelbloomClient } from './RavelbloomClient';
import {
  decodeAppLockStatus,
  decodeCmsEntries,
  decodeDashboard,
  decodeMe,
  decodeNotificationsPage,
  decodePaymentIntent,
  decodePaymentIntents,
  decodePreferences,
  decodePublicSettings,
  decodeSecurity,
  decodeTapBatch,
  decodeWithdrawalEligibility,
} from './index';
import { MemoryTokenStore } from './testing/memoryStores';
import { startScriptedServer, type ScriptedServer } from './testing/scriptedServer';

describe('settings decoders', () => {
  it.each([
    ['a missing switch', { notificationPreference: { inApp: false } }, { inApp: false }],
    ['a switch that is not a boolean', { notificationPreference: { inApp: 'false', email: 0 } }, {}],
    ['no notification preference', { notificationPreference: null }, undefined],
  ])('preferences with %s read as unset switches, not as a broken answer', (_, raw, channels) => {
    expect(decodePreferences({ themePreference: 'light', ...raw }).notificationPreference).toEqual(channels);
  });

  it('keeps the supported languages as sent and refuses a list of another shape', () => {
    const languages = [{ code: 'en', label: 'English' }, 'de', 7];
    expect(decodePreferences({ supportedLanguages: languages }).supportedLanguages).toEqual(languages);
    expect(() => decodePreferences({ supportedLanguages: 'en' })).toThrow(ResponseShapeError);
  });

  it('public settings keep any JSON value and drop entries without a key', () => {
    expect(decodePublicSettings([{ key: 'a', valueJson: { languages: ['en'] } }, { valueJson: 1 }, { key: 'b' }])).toEqual([
      { key: 'a', valueJson: { languages: ['en'] } },
      { key: 'b', valueJson: null },
    ]);
    expect(decodePublicSettings({ items: [{ key: 'c', valueJson: false }] })).toEqual([{ key: 'c', valueJson: false }]);
  });

  it('the me answer carries the profile and the verification date', () => {
    const read = decodeMe({ user: { id: 1, emailVerifiedAt: '2026-01-01T00:00:00Z' }, profile: { firstName: 'Dana', dateOfBirth: '1990-04-12T00:00:00Z', extra: 1 } });
    expect(read).toEqual({ user: { id: '1', emailVerifiedAt: '2026-01-01T00:00:00Z' }, profile: { firstName: 'Dana', dateOfBirth: '1990-04-12T00:00:00Z' } });
    expect(decodeSecurity({ twoFactor: { enabled: true, lastUsedAt: null } })).toEqual({ twoFactor: { enabled: true } });
  });
});

describe('response decoders', () => {
  it('keep the members the UI reads, typed, and drop the rest', () => {
    const dashboard = decodeDashboard({
      pointsByMode: { free: { available: '12', totalEarned: 30, earnedToday: '2' } },
      tasks: { completedTotal: 4 },
      statistics: { totalReferrals: '3', accountCreatedAt: '2026-01-02T03:04:05Z' },
      freeMode: { isEnabled: true, dailyHits: '500', remainingDailyHits: '480' },
      premium: { remainingTotalHits: '0', activePackage: null },
      activeBoosts: [{ id: 7, category: 'multifinger', effectValueSnapshot: '2', secret: 'x' }],
      profile: { nickname: 'Ada' },
      internalScore: 99,
    });
    expect(dashboard).toEqual({
      pointsByMode: { free: { available: '12', totalEarned: '30', earnedToday: '2' } },
      tasks: { completedTotal: 4 },
      statistics: { totalReferrals: 3, accountCreatedAt: '2026-01-02T03:04:05Z' },
      freeMode: { isEnabled: true, dailyHits: '500', remainingDailyHits: '480' },
      premium: { remainingTotalHits: '0' },
      activeBoosts: [{ id: '7', category: 'multifinger', effectValueSnapshot: '2' }],
      profile: { nickname: 'Ada' },
    });
  });

  it('accept a response with every member missing', () => {
    expect(decodeDashboard({})).toEqual({ activeBoosts: [] });
    expect(decodeMe({})).toEqual({});
    expect(decodeNotificationsPage({})).toEqual({ items: [] });
    expect(decodeTapBatch({})).toEqual({});
    expect(decodeAppLockStatus({})).toEqual({ credentials: [] });
  });

  it.each<[string, () => unknown, string]>([
    ['a list where an object belongs', () => decodeDashboard([1, 2]), 'dashboard should be an object'],
    ['no body at all', () => decodeMe(null), 'me should be an object'],
    ['a text where a record belongs', () => decodeDashboard({ premium: 'none' }), 'dashboard.premium should be an object'],
    ['a text where a flag belongs', () => decodeDashboard({ freeMode: { isEnabled: 'yes' } }), 'dashboard.freeMode.isEnabled should be true or false'],
    ['an object where a list belongs', () => decodeDashboard({ activeBoosts: { id: 1 } }), 'dashboard.activeBoosts should be a list'],
    ['a bad list item', () => decodeDashboard({ activeBoosts: [{ id: 1 }, 'x'] }), 'dashboard.activeBoosts[1] should be an object'],
    ['an object where a text belongs', () => decodeMe({ user: { id: { nested: 1 } } }), 'me.user.id should be a text'],
    ['a word where a count belongs', () => decodeNotificationsPage({ unreadCount: 'many' }), 'notifications.unreadCount should be a number'],
    ['a content entry without a key', () => decodeCmsEntries([{ content: 'x' }]), 'content entries[0].key should be a text'],
    ['content entries that are no list', () => decodeCmsEntries({ entries: [] }), 'content entries should be a list'],
  ])('fail clearly on %s', (_name, decode, where) => {
    expect(decode).toThrow(ResponseShapeError);
    expect(decode).toThrow(`The service sent an unexpected answer: ${where}.`);
  });

  it('read a whole payment intent as the dialog needs it, numbers given as texts included', () => {
    const intent = decodePaymentIntent({
      id: 'pi_1', status: 'pending', expiresAt: null, submittedTxHash: null, targetType: 'package', packageChangeKind: 'upgrade',
      expectedAmount: '12.5', token: { id: 'tok', symbol: 'USDT', decimals: '6' },
      chainConfig: { chainId: '56', chainKey: 'bsc', chainName: 'BNB Smart Chain', nativeCurrencyDecimals: 18, rpcUrl: 'https://rpc' },
      rpcUrlSnapshot: 'https://a,https://b', recipientWalletSnapshot: '0xr', tokenContractSnapshot: '0xt', createdAt: 'x',
    });
    expect(intent).toEqual({
      id: 'pi_1', status: 'pending', targetType: 'package', packageChangeKind: 'upgrade', expectedAmount: '12.5',
      token: { symbol: 'USDT', decimals: 6 },
      chainConfig: { chainId: 56, chainKey: 'bsc', chainName: 'BNB Smart Chain', nativeCurrencyDecimals: 18, rpcUrl: 'https://rpc' },
      rpcUrlSnapshot: 'https://a,https://b', recipientWalletSnapshot: '0xr', tokenContractSnapshot: '0xt',
    });
    expect(() => decodePaymentIntent(null)).toThrow(ResponseShapeError);
    expect(() => decodePaymentIntent({ id: 'pi_1', chainConfig: { chainId: 'bsc' } })).toThrow('payment intent.chainConfig.chainId should be a number');
  });

  it('read lists bare or wrapped in items', () => {
    const intents = [{ id: 'pi_1', status: 'pending', expiresAt: '2026-12-14T09:00:00Z' }];
    expect(decodePaymentIntents(intents)).toEqual(intents);
    expect(decodePaymentIntents({ items: intents, total: 1 })).toEqual(intents);
    expect(decodePaymentIntents(null)).toEqual([]);
    expect(decodeCmsEntries({ items: [{ key: 'web.a', content: 'A' }] })).toEqual([{ key: 'web.a', content: 'A' }]);
    expect(decodeWithdrawalEligibility({ packageSources: { items: [{ eligible: true, sourceId: 3 }] } })).toEqual({
      missingProfileFields: [],
      packageSources: [{ eligible: true, sourceId: '3' }],
      freeRewardSources: [],
    });
  });

  it('leave out passkeys without an id and name unnamed ones ""', () => {
    expect(decodeAppLockStatus({ credentials: [{ id: 'k1', name: 'Laptop' }, { name: 'orphan' }, { id: 2 }] })).toEqual({
      credentials: [
        { id: 'k1', name: 'Laptop' },
        { id: '2', name: '' },
      ],
    });
  });

  it("take a notification's announcement from its payload only when it is a text", () => {
    const page = decodeNotificationsPage({
      unreadCount: 2,
      items: [{ id: 'n1', payloadJson: { announcementId: 'a9' } }, { id: 'n2', payloadJson: { announcementId: 5 } }],
    });
    expect(page.items).toEqual([{ id: 'n1', payloadJson: { announcementId: 'a9' } }, { id: 'n2', payloadJson: {} }]);
  });
});

describe('decoding in the client', () => {
  let server: ScriptedServer;
  beforeAll(async () => {
    server = await startScriptedServer((request) =>
      request.path === '/me/dashboard' ? { json: ['not', 'a', 'dashboard'] } : { json: { user: { id: 'u1', status: 'frozen' } } },
    );
  });
  afterAll(() => server.close());

  it('answers typed records and rejects a wrong shape with the decoder error', async () => {
    const api = new RavelbloomClient({ baseUrl: server.baseUrl, tokenStore: new MemoryTokenStore('acc-1', 'ref-1') });
    await expect(api.me()).resolves.toEqual({ user: { id: 'u1', status: 'frozen' } });
    await expect(api.dashboard()).rejects.toThrow('The service sent an unexpected answer: dashboard should be an object.');
  });
});
