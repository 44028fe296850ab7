// Renders a screen inside the caches and services it reads: a fake client whose unlisted
// operations fail loudly, a fresh query cache and the frozen flag.
import type { ReactNode } from 'react';
import { render } from '@testing-library/react';
import { QueryClientProvider } from '@tanstack/react-query';
import { AccountFrozenContext } from '../shell/frozen';
import type { FakeClientMethods } from './fakeClient';
import { createTestQueryClient } from './queryClient';
import { createTestServices, TestServices } from './services';

export interface RenderScreenOptions {
  frozen?: boolean;
  client?: FakeClientMethods;
}

/** `defaults` are the operations every screen of a feature calls; `options.client` overrides them. */
export function renderScreen(ui: ReactNode, options: RenderScreenOptions = {}, defaults: FakeClientMethods = {}) {
  const queryClient = createTestQueryClient();
  const services = createTestServices({ ...defaults, ...options.client });
  const wrap = (node: ReactNode) => (
    <TestServices services={services}>
      <QueryClientProvider client={queryClient}>
        <AccountFrozenContext.Provider value={options.frozen ?? false}>{node}</AccountFrozenContext.Provider>
      </QueryClientProvider>
    </TestServices>
  );
  const view = render(wrap(ui));
  return { ...view, rerender: (next: ReactNode) => view.rerender(wrap(next)), queryClient, services };
}
