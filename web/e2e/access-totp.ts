// Authenticator codes (RFC 6238, HMAC-SHA-1, 30 s steps, 6 digits) computed the
// way a phone app does, so the browser tests pass the second factor on their
// own: the stand-in's own code, which is what checks them.
import { base32Decode, totp } from '../../service-sim/src/totp';

export function totpCode(secretBase32: string, atMs: number): string {
  return totp(base32Decode(secretBase32), atMs);
}
