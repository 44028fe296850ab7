// The answers of signing in, the session's refresh and the app lock's unlock. The
// operations themselves are RavelbloomClient's own: they change the stored tokens.
import type { JsonObject } from '../json';

export interface SignedInUser extends JsonObject {
  id?: string;
  email?: string;
  nickname?: string;
}

/** Token response of a completed sign-in. */
export interface LoginTokens extends JsonObject {
  accessToken: string;
  refreshToken?: string | null;
  user?: SignedInUser;
}

/** Sign-in answer asking for a second factor; it has no `accessToken` member. */
export interface TwoFactorChallenge extends JsonObject {
  requiresTwoFactor: true;
  challengeId: string;
}

export type LoginResponse = LoginTokens | TwoFactorChallenge;

export interface RefreshSessionResult {
  message: 'Token refreshed successfully.';
  accessToken: string;
  refreshToken?: string | null;
}

export interface UnlockResponse extends JsonObject {
  unlockToken: string;
  expiresAt: string;
}
