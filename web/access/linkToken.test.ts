import { describe, expect, it } from 'vitest';
import { appLinkFor, isMobileUserAgent, readLinkToken } from './linkToken';

describe('email link rules', () => {
  it.each([
    ['?token=abc', 'abc'],
    ['?t=short', 'short'],
    ['?token=abc&t=other', 'abc'],
    ['?t=other&token=abc', 'abc'],
    ['?token=&t=other', ''],
    ['', ''],
    ['?x=1', ''],
    ['?token=a%2Bb%2Fc', 'a+b/c'],
  ])('%j gives the token %j', (search, token) => {
    expect(readLinkToken(search)).toBe(token);
  });

  it.each([
    ['Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome/120 Mobile Safari/537.36', true],
    ['Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)', true],
    ['Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X)', true],
    ['Mozilla/5.0 (iPod touch; CPU iPhone OS 12_0)', true],
    ['SOMETHING MOBILE', true],
    ['Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Safari/605.1.15', false],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Chrome/120 Safari/537.36 Edg/120', false],
  ])('%j is mobile: %s', (userAgent, mobile) => {
    expect(isMobileUserAgent(userAgent)).toBe(mobile);
  });

  it.each([
    ['verify-email', 'abc', 'rvb://verify-email?token=abc'],
    ['verify-email', 'a+b/c=', 'rvb://verify-email?token=a%2Bb%2Fc%3D'],
    ['reset-password', 'x y&z', 'rvb://reset-password?token=x%20y%26z'],
    ['verify-email', '', 'rvb://login'],
    ['reset-password', '', 'rvb://login'],
  ] as const)('%s with %j links to %s', (target, token, link) => {
    expect(appLinkFor(target, token)).toBe(link);
  });
});
