// Links from the service's emails carry their one-time token as `token`, or as
// `t` in shortened links. On phones and tablets the pages offer the mobile app.

/** `token` when present (even empty), else `t`, else the empty text. */
export function readLinkToken(search: string): string {
  const params = new URLSearchParams(search);
  return params.get('token') ?? params.get('t') ?? '';
}

const MOBILE_MARKERS = ['android', 'iphone', 'ipad', 'ipod', 'mobile'];

export function isMobileUserAgent(userAgent: string): boolean {
  const lower = userAgent.toLowerCase();
  return MOBILE_MARKERS.some((marker) => lower.includes(marker));
}

export type AppLinkTarget = 'verify-email' | 'reset-password';

/** The mobile app's link for a page, carrying the token when there is one. */
export function appLinkFor(target: AppLinkTarget, token: string): string {
  return token ? `rvb://${target}?token=${encodeURIComponent(token)}` : 'rvb://login';
}

/** Reads the link token and device kind of the current document. */
export function readLinkContext(): { token: string; mobile: boolean } {
  return { token: readLinkToken(window.location.search), mobile: isMobileUserAgent(window.navigator.userAgent) };
}
