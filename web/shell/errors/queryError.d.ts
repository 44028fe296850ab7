// What a query or mutation may fail with: any thrown value (a service ApiError,
// a host's string, a wallet's object). Screens read it through failureText.
import type {} from '@tanstack/react-query';

declare module '@tanstack/react-query' {
  interface Register {
    defaultError: unknown;
  }
}
