// Response shapes the client itself relies on. Screens read further fields;
// those are typed loosely here and narrowed where the screen uses them.
import type { JsonObject } from './types';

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

/** Simple confirmation whose `message` a screen shows as a success text. */
export interface MessageResponse extends JsonObject {
  message: string;
}

/** A paged list: `page` counts from 1. */
export interface Paged<T = JsonObject> extends JsonObject {
  items: T[];
  page: number;
  pageSize: number;
  pageCount: number;
  total: number;
}

export interface CmsEntry extends JsonObject {
  key: string;
  title?: string | null;
  content?: string | null;
}
