// Renders an earning screen inside the caches and services it reads.
import type { ReactNode } from 'react';
import { render } from '@testing-library/react';
import { QueryClientProvider } from '@tanstack/react-query';
import { vi } from 'vitest';
import { AccountFrozenContext } from '../shell/frozen';
import type { FakeClientMethods } from '../test-support/fakeClient';
import { createTestQueryClient } from '../test-support/queryClient';
import { createTestServices, TestServices } from '../test-support/services';

export function renderEarningScreen(ui: ReactNode, options: { frozen?: boolean; client?: FakeClientMethods } = {}) {
  const queryClient = createTestQueryClient();
  const services = createTestServices({
    publicCmsEntries: vi.fn(async () => []),
    paymentIntents: vi.fn(async () => []),
    withdrawalEligibility: vi.fn(async () => ({})),
    ...options.client,
  });
  const wrap = (node: ReactNode) => (
    <TestServices services={services}>
      <QueryClientProvider client={queryClient}>
        <AccountFrozenContext.Provider value={options.frozen ?? false}>{node}</AccountFrozenContext.Provider>
      </QueryClientProvider>
    </TestServices>
  );
  const view = render(wrap(ui));
  return { ...view, rerender: (next: ReactNode) => view.rerender(wrap(next)), services };
}
