// The services context for tests: a fake client, token stores in memory and a
// watched route change.
import type { ReactNode } from 'react';
import { vi } from 'vitest';
import { ServicesProvider, type Services } from '../shell/services';
import { createFakeClient, type FakeClientMethods } from './fakeClient';

export interface TestServicesOptions {
  accessToken?: string | null;
}

export function createTestServices<T extends FakeClientMethods>(methods: T, options: TestServicesOptions = {}) {
  let accessToken = options.accessToken === undefined ? 'access-1' : options.accessToken;
  const tokenStore = {
    getAccessToken: vi.fn(async () => accessToken),
    setTokens: vi.fn(async (pair: { accessToken: string }) => {
      accessToken = pair.accessToken;
    }),
    clearTokens: vi.fn(async () => {
      accessToken = null;
    }),
  };
  const unlockTokenStore = {
    getUnlockToken: vi.fn(async () => null),
    setUnlockToken: vi.fn(async () => undefined),
    clearUnlockToken: vi.fn(async () => undefined),
  };
  const services = {
    client: createFakeClient(methods),
    tokenStore,
    unlockTokenStore,
    replaceRoute: vi.fn<(path: string) => void>(),
  } satisfies Services;
  return services;
}

export function TestServices({ services, children }: { services: Services; children: ReactNode }) {
  return <ServicesProvider services={services}>{children}</ServicesProvider>;
}
