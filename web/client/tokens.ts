// Checks of the token responses the client stores.
import { ApiError } from './ApiError';
import { isJsonObject } from './json';
import { Messages } from './messages';
import type { TokenPair } from './types';

function isFilledString(value: unknown): value is string {
  return typeof value === 'string' && value !== '';
}

/** A sign-in answer carries tokens when it has an `accessToken` member at all (a challenge has none). */
export function isLoginSuccess(response: unknown): response is { accessToken: unknown } {
  return isJsonObject(response) && 'accessToken' in response;
}

/** Refuses a sign-in token response that cannot be stored. */
export function assertValidTokens(
  response: unknown,
  useRefreshCookie = true,
): asserts response is { accessToken: string; refreshToken?: string | null } {
  const usable =
    isJsonObject(response) &&
    isFilledString(response.accessToken) &&
    (useRefreshCookie || isFilledString(response.refreshToken));
  if (!usable) throw new ApiError(500, Messages.signInIncomplete, withoutTokens(response));
}

const TOKEN_FIELDS = ['accessToken', 'refreshToken'];

/**
 * The payload of a refused token response, with the token values hidden: the
 * error travels to callers that log it, and a refused answer may still hold a
 * live token.
 */
export function withoutTokens(payload: unknown): unknown {
  if (!isJsonObject(payload)) return payload;
  const copy: Record<string, unknown> = { ...payload };
  for (const field of TOKEN_FIELDS) {
    if (typeof copy[field] === 'string' && copy[field] !== '') copy[field] = '[hidden]';
  }
  return copy;
}

/** The pair to store: the refresh token only when the response carries one. */
export function tokenPairOf(response: { accessToken: string; refreshToken?: unknown }): TokenPair {
  return {
    accessToken: response.accessToken,
    refreshToken: isFilledString(response.refreshToken) ? response.refreshToken : null,
  };
}

/** True when a refresh answer holds tokens the client can use. */
export function isUsableRefresh(
  payload: unknown,
  useRefreshCookie: boolean,
): payload is { accessToken: string; refreshToken?: unknown } {
  return (
    isJsonObject(payload) &&
    isFilledString(payload.accessToken) &&
    (useRefreshCookie || isFilledString(payload.refreshToken))
  );
}
