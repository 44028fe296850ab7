// Renders a tasks-feature screen inside the caches and services it reads. Service calls that a
// test does not list fail loudly.
import type { ReactNode } from 'react';
import { render } from '@testing-library/react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { vi } from 'vitest';
import { ShellServicesProvider, type ShellServices } from '../shell/services';
import { AccountFrozenContext } from '../shell/frozen';

export function renderTasksScreen(ui: ReactNode, options: { frozen?: boolean; client?: Record<string, unknown> } = {}) {
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const listed: Record<string, unknown> = { publicCmsEntries: vi.fn(async () => []), ...options.client };
  const client = new Proxy(listed, {
    get: (target, name: string) => target[name] ?? (() => Promise.reject(new Error(`unexpected call: ${name}`))),
  });
  const services = {
    client,
    tokenStore: { getAccessToken: async () => 'token', clearTokens: async () => undefined },
    unlockTokenStore: { clearUnlockToken: () => undefined },
    replaceRoute: () => undefined,
  } as unknown as ShellServices;
  const view = render(
    <ShellServicesProvider services={services}>
      <QueryClientProvider client={queryClient}>
        <AccountFrozenContext.Provider value={options.frozen ?? false}>{ui}</AccountFrozenContext.Provider>
      </QueryClientProvider>
    </ShellServicesProvider>,
  );
  return { ...view, queryClient };
}
