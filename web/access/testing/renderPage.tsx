import type { ReactElement } from 'react';
import { cleanup, render } from '@testing-library/react';
import { QueryClientProvider } from '@tanstack/react-query';
import { afterEach, vi } from 'vitest';
import { createApiClient } from '../../client/apiClient';
import { appUnlockTokenStore, webTokenStore } from '../../client/tokenStores';
import { AppRouterContext, type AppRouter } from '../../shell/routes';
import { ServicesProvider, type Services } from '../../shell/services';
import { createTestQueryClient } from '../../test-support/queryClient';

// Component tests run without vitest globals, so unmount after every test here.
afterEach(cleanup);

export function fakeRouter() {
  return { push: vi.fn<AppRouter['push']>(), replace: vi.fn<AppRouter['replace']>() };
}

/** The real client and token stores, as the pages get them; the test fakes the network under them. */
export function realServices(router: AppRouter): Services {
  return { client: createApiClient(), tokenStore: webTokenStore, unlockTokenStore: appUnlockTokenStore, replaceRoute: router.replace };
}

/** Renders a page with a fresh cache (no retries) and a router the test can watch. */
export function renderPage(page: ReactElement, router: AppRouter = fakeRouter()) {
  return render(
    <ServicesProvider services={realServices(router)}>
      <QueryClientProvider client={createTestQueryClient()}>
        <AppRouterContext.Provider value={router}>{page}</AppRouterContext.Provider>
      </QueryClientProvider>
    </ServicesProvider>,
  );
}
