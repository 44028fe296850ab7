import { describe, expect, it, vi } from 'vitest';
import { createFakeClient } from '../test-support/fakeClient';
import {
  dashboardQueryOptions,
  notificationsPreviewQueryOptions,
  preferencesQueryOptions,
  sessionStatusQueryOptions,
  sharedKeys,
} from './sharedQueries';

describe('shared queries', () => {
  it('keep the key values other screens and the service contract rely on', () => {
    expect(Object.fromEntries(Object.entries(sharedKeys).map(([name, key]) => [name, key()]))).toEqual({
      dashboard: ['web-dashboard'],
      sessionStatus: ['web-session-status'],
      notificationsPreview: ['web-notifications-preview'],
      preferences: ['web-preferences'],
      paymentIntents: ['web-payment-intents'],
      withdrawalEligibility: ['web-withdrawal-eligibility'],
      paymentMethods: ['web-client-payment-methods'],
      history: ['web-history'],
      clientPackages: ['web-client-packages'],
      clientBoosts: ['web-client-boosts'],
      withdrawals: ['web-withdrawals'],
      notifications: ['web-notifications'],
    });
  });

  it('poll the signed-in data every 30 s; the session poll is never retried; preferences stay fresh for a minute', async () => {
    const client = createFakeClient({
      me: vi.fn(async () => ({})),
      dashboard: vi.fn(async () => ({})),
      notifications: vi.fn(async () => ({ items: [] })),
      preferences: vi.fn(async () => ({})),
    });
    expect(dashboardQueryOptions(client).refetchInterval).toBe(30_000);
    expect(sessionStatusQueryOptions(client)).toMatchObject({ refetchInterval: 30_000, retry: false, refetchOnWindowFocus: true });
    expect(preferencesQueryOptions(client)).toMatchObject({ retry: false, staleTime: 60_000 });
    const preview = notificationsPreviewQueryOptions(client, false);
    expect(preview).toMatchObject({ refetchInterval: 30_000, enabled: false });
    await preview.queryFn!({} as never);
    expect(client.notifications).toHaveBeenCalledWith({ readStatus: 'unread', page: 1, pageSize: 1 });
  });
});
