import { errorCodeOf } from './payload';

/** A failure the service answered, a time-out, or an unusable token response. */
export class ApiError extends Error {
  readonly status: number;
  readonly payload: unknown;
  readonly code: string | undefined;

  constructor(status: number, message: string, payload?: unknown) {
    super(message);
    this.name = 'ApiError';
    this.status = status;
    this.payload = payload ?? null;
    this.code = errorCodeOf(payload);
  }
}

export function isApiError(error: unknown): error is ApiError {
  return error instanceof ApiError;
}
