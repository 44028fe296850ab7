// Renders a tasks-feature screen inside the caches and services it reads; service calls a test
// does not list fail loudly.
import type { ReactNode } from 'react';
import { render } from '@testing-library/react';
import { QueryClientProvider } from '@tanstack/react-query';
import { vi } from 'vitest';
import { AccountFrozenContext } from '../shell/frozen';
import type { FakeClientMethods } from '../test-support/fakeClient';
import { createTestQueryClient } from '../test-support/queryClient';
import { createTestServices, TestServices } from '../test-support/services';

export function renderTasksScreen(ui: ReactNode, options: { frozen?: boolean; client?: FakeClientMethods } = {}) {
  const queryClient = createTestQueryClient();
  const services = createTestServices({ publicCmsEntries: vi.fn(async () => []), ...options.client });
  const view = render(
    <TestServices services={services}>
      <QueryClientProvider client={queryClient}>
        <AccountFrozenContext.Provider value={options.frozen ?? false}>{ui}</AccountFrozenContext.Provider>
      </QueryClientProvider>
    </TestServices>,
  );
  return { ...view, queryClient, services };
}
