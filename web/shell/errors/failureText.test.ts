import { describe, expect, it } from 'vitest';
import { ApiError } from '../../client/ApiError';
import { networkError } from '../../client/transport';
import { failureText, isSessionExpiry } from './failureText';

describe('failureText readings', () => {
  it.each<[string, unknown, Parameters<typeof failureText>[1], string]>([
    ['a service failure keeps its text', new ApiError(409, 'This action conflicts with an existing request.'), undefined, 'This action conflicts with an existing request.'],
    ['no answer at all', networkError(new TypeError('Load failed')), undefined, "Ravelbloom can't be reached. Check your connection and try again."],
    ['an error without text takes the fallback', new Error(''), 'Request failed.', 'Request failed.'],
    ['blank text takes the fallback', new Error('   '), 'Request failed.', 'Request failed.'],
    ['a host string is read when asked', 'Command opener_open_url not allowed by ACL', { fallback: 'Invalid URL', anyMessage: true }, 'Command opener_open_url not allowed by ACL'],
    ['a host string is not read by default', 'raw text', 'Request failed.', 'Request failed.'],
    ['a passkey object is read when asked', { name: 'AbortError', message: 'The prompt was closed.' }, { fallback: 'x', anyMessage: true }, 'The prompt was closed.'],
    ['nothing thrown with a reading', undefined, { fallback: 'Could not log out.', anyMessage: true }, 'Could not log out.'],
    ['the wallet rules hold with a fallback too', new Error('User rejected the request.'), 'Request failed.', 'Payment was cancelled. No funds were sent.'],
  ])('%s', (_, error, reading, text) => {
    expect(failureText(error, reading)).toBe(text);
  });
});

describe('isSessionExpiry', () => {
  it.each<[string, unknown, boolean]>([
    ['a 401 without a body', new ApiError(401, 'Your session has expired. Please log in again.'), true],
    ['a 401 with the service code', new ApiError(401, 'any text', { code: 'unauthorized', message: 'jwt expired' }), true],
    ['wrong sign-in details', new ApiError(401, 'Invalid email or password.', { message: 'Invalid credentials' }), false],
    ['too many sign-in tries', new ApiError(401, 'Wait a minute.', { code: 'auth_login_attempts', message: 'Wait a minute.' }), false],
    ['a refusal of another kind', new ApiError(403, 'This action is not available for your account.'), false],
    ['no answer at all', networkError(new TypeError('Load failed')), false],
    // The words alone do not make an expiry: only the service's answer does.
    ['an error that merely says so', new Error('Your session has expired. Please log in again.'), false],
  ])('%s: %s', (_, error, expired) => {
    expect(isSessionExpiry(error)).toBe(expired);
  });
});
