// Sessions, access and refresh tokens, unlock tokens, and the checks every signed-in route runs.
import { HttpError } from './http.js';
import type { Context } from './router.js';
import type { Sim } from './sim.js';
import type { User } from './state.js';

export const REFRESH_COOKIE = 'rvb_refresh';

export const bannedError = () =>
  new HttpError(403, 'This account is banned.', 'account_banned');
export const frozenError = () =>
  new HttpError(403, 'This account is frozen.', 'account_frozen');
export const maintenanceError = (sim: Sim) =>
  new HttpError(503, sim.state.maintenance.message || 'Service is under maintenance.', 'maintenance_mode');
export const unauthorized = (message = 'Authentication required.') =>
  new HttpError(401, message, 'unauthorized');

export interface IssuedTokens {
  accessToken: string;
  refreshToken: string;
  expiresIn: number;
}

export function startSession(sim: Sim, userId: string): IssuedTokens {
  const sessionId = sim.id('ses');
  sim.state.sessions.set(sessionId, { id: sessionId, userId, createdAt: sim.iso(), revoked: false });
  return issueTokens(sim, userId, sessionId);
}

function issueTokens(sim: Sim, userId: string, sessionId: string): IssuedTokens {
  const accessToken = `at_${sim.token()}`;
  const refreshToken = `rt_${sim.token()}`;
  const { accessTokenTtlMs, refreshTokenTtlMs } = sim.state.config;
  sim.state.accessTokens.set(accessToken, { userId, sessionId, expiresAt: sim.now() + accessTokenTtlMs });
  sim.state.refreshTokens.set(refreshToken, { userId, sessionId, expiresAt: sim.now() + refreshTokenTtlMs, used: false });
  return { accessToken, refreshToken, expiresIn: Math.floor(accessTokenTtlMs / 1000) };
}

/**
 * Exchanges a refresh token for a new pair. Each refresh token works once: presenting a used one
 * is taken as theft and ends the whole session.
 */
export function rotateRefreshToken(sim: Sim, presented: string): { tokens: IssuedTokens; user: User } {
  const record = sim.state.refreshTokens.get(presented);
  if (!record) throw unauthorized('Invalid refresh token.');
  const session = sim.state.sessions.get(record.sessionId);
  if (record.used) {
    revokeSession(sim, record.sessionId);
    throw unauthorized('Refresh token was already used.');
  }
  if (!session || session.revoked || record.expiresAt <= sim.now()) throw unauthorized('Refresh token has expired.');
  const user = sim.state.users.get(record.userId);
  if (!user) throw unauthorized('Invalid refresh token.');
  if (user.status === 'banned') throw bannedError();
  record.used = true;
  return { tokens: issueTokens(sim, user.id, record.sessionId), user };
}

export function revokeSession(sim: Sim, sessionId: string) {
  const session = sim.state.sessions.get(sessionId);
  if (session) session.revoked = true;
  for (const [token, record] of sim.state.accessTokens) if (record.sessionId === sessionId) sim.state.accessTokens.delete(token);
  for (const [token, record] of sim.state.refreshTokens) if (record.sessionId === sessionId) sim.state.refreshTokens.delete(token);
}

export function revokeAllSessions(sim: Sim, userId: string) {
  for (const session of sim.state.sessions.values()) if (session.userId === userId) revokeSession(sim, session.id);
  clearUnlockTokens(sim, userId);
}

export function clearUnlockTokens(sim: Sim, userId: string) {
  for (const [token, record] of sim.state.unlockTokens) if (record.userId === userId) sim.state.unlockTokens.delete(token);
}

/** The signed-in user of a request, or the 401/403 that ends it. */
export function authenticate(ctx: Context): void {
  const { sim } = ctx;
  const header = ctx.req.headers.authorization ?? '';
  const match = /^Bearer\s+(\S+)$/i.exec(header);
  if (!match) throw unauthorized();
  const record = sim.state.accessTokens.get(match[1]);
  if (!record || record.expiresAt <= sim.now()) throw unauthorized('Access token is invalid or expired.');
  const session = sim.state.sessions.get(record.sessionId);
  const user = sim.state.users.get(record.userId);
  if (!session || session.revoked || !user) throw unauthorized('Access token is invalid or expired.');
  if (user.status === 'banned') throw bannedError();
  ctx.user = user;
  ctx.sessionId = record.sessionId;
}

export function issueUnlockToken(sim: Sim, userId: string) {
  const unlockToken = `ut_${sim.token()}`;
  const expiresAt = sim.now() + sim.state.config.unlockTokenTtlMs;
  sim.state.unlockTokens.set(unlockToken, { userId, expiresAt });
  return { unlockToken, expiresAt: new Date(expiresAt).toISOString() };
}

export function requireRecentUnlock(ctx: Context) {
  const header = ctx.req.headers['x-app-unlock-token'];
  const presented = Array.isArray(header) ? header[0] : header;
  const record = presented ? ctx.sim.state.unlockTokens.get(presented) : undefined;
  if (!record || record.userId !== ctx.user.id || record.expiresAt <= ctx.sim.now()) {
    throw new HttpError(403, 'Confirm your identity to continue.', 'recent_unlock_required');
  }
}

export function refreshCookie(value: string, maxAgeSeconds: number, secure: boolean): string {
  const parts = [`${REFRESH_COOKIE}=${value}`, 'Path=/api/auth', 'HttpOnly', 'SameSite=Lax', `Max-Age=${maxAgeSeconds}`];
  if (secure) parts.push('Secure');
  return parts.join('; ');
}
