import { QueryClient } from '@tanstack/react-query';

/** The document's one query cache, with the defaults every screen relies on. */
export function createAppQueryClient(): QueryClient {
  return new QueryClient({
    defaultOptions: {
      queries: {
        staleTime: 30_000,
        gcTime: 300_000,
        retry: 1,
        refetchOnReconnect: true,
        refetchOnWindowFocus: true,
        // The browser's online flag is only a guess (a desktop host may report
        // offline with a working link): requests are always sent, and their own
        // failure is what the user sees, never an endless pending state.
        networkMode: 'always',
      },
      mutations: { retry: false, networkMode: 'always' },
    },
  });
}
