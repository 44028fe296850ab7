// Renders an earning screen inside the caches and services it reads.
import type { ReactNode } from 'react';
import { render } from '@testing-library/react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { vi } from 'vitest';
import { ShellServicesProvider, type ShellServices } from '../shell/services';
import { AccountFrozenContext } from '../shell/frozen';

export function renderEarningScreen(ui: ReactNode, options: { frozen?: boolean; client?: Record<string, unknown> } = {}) {
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const services = {
    client: {
      publicCmsEntries: vi.fn(async () => []),
      paymentIntents: vi.fn(async () => []),
      withdrawalEligibility: vi.fn(async () => ({})),
      ...options.client,
    },
    tokenStore: { getAccessToken: async () => 'token', clearTokens: async () => undefined },
    unlockTokenStore: { clearUnlockToken: () => undefined },
    replaceRoute: () => undefined,
  } as unknown as ShellServices;
  const wrap = (node: ReactNode) => (
    <ShellServicesProvider services={services}>
      <QueryClientProvider client={queryClient}>
        <AccountFrozenContext.Provider value={options.frozen ?? false}>{node}</AccountFrozenContext.Provider>
      </QueryClientProvider>
    </ShellServicesProvider>
  );
  const view = render(wrap(ui));
  return { ...view, rerender: (next: ReactNode) => view.rerender(wrap(next)), services };
}
