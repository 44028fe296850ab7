import { errorCodeOf } from './payload';

/**
 * A failure the service answered, a time-out, a request that got no answer at all
 * (status 0, code "network_unreachable"), or an unusable token response.
 */
export class ApiError extends Error {
  readonly status: number;
  readonly payload: unknown;
  readonly code: string | undefined;

  constructor(status: number, message: string, payload?: unknown, options?: { cause?: unknown }) {
    super(message, options);
    this.name = 'ApiError';
    this.status = status;
    this.payload = payload ?? null;
    this.code = errorCodeOf(payload);
  }
}

export function isApiError(error: unknown): error is ApiError {
  return error instanceof ApiError;
}

export const NETWORK_UNREACHABLE = 'network_unreachable';

/** True for the failure of a request that never got an answer. */
export function isNetworkFailure(error: unknown): error is ApiError {
  return error instanceof ApiError && error.status === 0 && error.code === NETWORK_UNREACHABLE;
}
