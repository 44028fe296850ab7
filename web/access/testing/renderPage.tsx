import type { ReactElement } from 'react';
import { cleanup, render } from '@testing-library/react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { afterEach, vi } from 'vitest';
import { AppRouterContext, type AppRouter } from '../routes';

// Component tests run without vitest globals, so unmount after every test here.
afterEach(cleanup);

export function fakeRouter() {
  return { push: vi.fn<AppRouter['push']>(), replace: vi.fn<AppRouter['replace']>() };
}

/** Renders a page with a fresh cache (no retries) and a router the test can watch. */
export function renderPage(page: ReactElement, router: AppRouter = fakeRouter()) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  return render(
    <QueryClientProvider client={client}>
      <AppRouterContext.Provider value={router}>{page}</AppRouterContext.Provider>
    </QueryClientProvider>,
  );
}
