// Rules of the signed-in session: when a failed restore or session poll ends
// it, the name in the header and the unread badge text.
import { ApiError } from '../client/ApiError';
import { isTransientFailure } from '../shell/transientFailure';

const BANNED_403_MESSAGES = ['account is banned', 'account is restricted', 'verify your email'];

/** True when the session-status error must end the session. */
export function shouldForceSignOut(error: unknown): boolean {
  if (!(error instanceof ApiError)) return false;
  if (error.status === 401) return true;
  if (error.status !== 403) return false;
  if (error.code === 'account_banned') return true;
  const message = error.message.toLowerCase();
  return BANNED_403_MESSAGES.some((needle) => message.includes(needle));
}

/**
 * True when a failed restore at start ends the session: the service refused it. A failure that
 * may pass (no answer, a time-out, a busy or failing service, maintenance) keeps the stored
 * tokens, and the restore is tried again.
 */
export function restoreEndsSession(error: unknown): boolean {
  return !isTransientFailure(error);
}

export interface HeaderUser {
  displayNickname?: unknown;
  username?: unknown;
  nickname?: unknown;
  [field: string]: unknown;
}

function trimmed(value: unknown): string {
  return typeof value === 'string' ? value.trim() : '';
}

/** The dashboard nickname, the display nickname or the user name, else the raw nickname. */
export function headerName(profileNickname: unknown, user: HeaderUser | null | undefined): string {
  const candidates = [profileNickname, user?.displayNickname, user?.username];
  for (const candidate of candidates) {
    const text = trimmed(candidate);
    if (text) return text;
  }
  const nickname = user?.nickname;
  return typeof nickname === 'string' ? nickname : '';
}

/** The bell badge: none for 0, the number up to 99, "99+" above. */
export function unreadBadgeText(unreadCount: unknown): string | null {
  const count = typeof unreadCount === 'number' && Number.isFinite(unreadCount) ? unreadCount : 0;
  if (count <= 0) return null;
  return count > 99 ? '99+' : String(count);
}
