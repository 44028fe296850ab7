// Failures that may pass by themselves: the service gave no answer, took too
// long, asked to slow down, failed inside or is under maintenance. They say
// nothing about the session or the request itself, so what failed is kept and
// tried again. Every other answer (401, a banned 403, a 404, a refused request)
// is the service's word and stands.
import { ApiError } from '../client/ApiError';

export function isTransientFailure(error: unknown): boolean {
  if (!(error instanceof ApiError)) return false;
  return error.status === 0 || error.status === 408 || error.status === 429 || error.status >= 500;
}
