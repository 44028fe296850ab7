import { QueryClient } from '@tanstack/react-query';

/** A fresh cache for one test: nothing is retried, so a failure shows at once. */
export function createTestQueryClient(): QueryClient {
  return new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
}
