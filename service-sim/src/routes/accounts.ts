// Registration, email verification, password recovery, sign-in with two-factor, refresh and logout.
import {
  REFRESH_COOKIE,
  bannedError,
  refreshCookie,
  revokeAllSessions,
  revokeSession,
  rotateRefreshToken,
  startSession,
} from '../auth.js';
import { HttpError, badRequest, conflict, text } from '../http.js';
import { reply, type Context, type Router } from '../router.js';
import { checkPassword, hashPassword, type Sim } from '../sim.js';
import type { MailMessage, User } from '../state.js';
import { matchTotpStep } from '../totp.js';
import { userView } from '../views.js';
import { newUser } from '../seed.js';

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
const NICKNAME = /^[a-z0-9][a-z0-9_]{2,29}$/;
const LOGIN_WINDOW_MS = 15 * 60_000;
const MAIL_WINDOW_MS = 10 * 60_000;
const CHALLENGE_TTL_MS = 5 * 60_000;
const VERIFY_TTL_MS = 24 * 3_600_000;
const RESET_TTL_MS = 3_600_000;

function recent(list: number[] | undefined, now: number, windowMs: number): number[] {
  return (list ?? []).filter((at) => at > now - windowMs);
}

/** Counts mails asked for one address; past the limit the request is refused with 429. */
function limitMailRequests(sim: Sim, email: string) {
  const now = sim.now();
  const list = recent(sim.state.mailRequests.get(email), now, MAIL_WINDOW_MS);
  if (list.length >= sim.state.config.mailRateLimit) {
    throw new HttpError(429, 'Too many email requests. Please wait 10 minutes and try again.', 'auth_rate_limit');
  }
  list.push(now);
  sim.state.mailRequests.set(email, list);
}

export function sendMail(ctx: Context, user: User, kind: MailMessage['kind']) {
  const { sim } = ctx;
  const token = sim.token(24);
  const ttl = kind === 'verify_email' ? VERIFY_TTL_MS : RESET_TTL_MS;
  sim.state.mailTokens.set(token, { userId: user.id, kind, expiresAt: sim.now() + ttl, used: false });
  const path = kind === 'verify_email' ? '/verify-email' : '/reset-password';
  const link = `${ctx.publicOrigin}${path}?token=${encodeURIComponent(token)}`;
  const subject = kind === 'verify_email' ? 'Verify your Ravelbloom email' : 'Reset your Ravelbloom password';
  const intro = kind === 'verify_email' ? 'Confirm your email address to activate your account:' : 'Set a new password for your account:';
  sim.state.mailbox.push({ id: sim.id('mail'), to: user.email, kind, subject, text: `${intro}\n${link}\n`, link, token, sentAt: sim.iso() });
}

function useMailToken(sim: Sim, token: string, kind: MailMessage['kind']): User {
  const record = sim.state.mailTokens.get(token);
  const user = record && sim.state.users.get(record.userId);
  if (!record || !user || record.kind !== kind || record.used || record.expiresAt <= sim.now()) {
    throw badRequest(
      kind === 'verify_email' ? 'This verification link is invalid or has expired.' : 'This password reset link is invalid or has expired.',
      'invalid_token',
    );
  }
  record.used = true;
  return user;
}

/** Sign-in answer: tokens in the body (host) or the refresh token in an HttpOnly cookie (browser). */
export function tokenResponse(ctx: Context, user: User, useRefreshCookie: boolean) {
  const tokens = startSession(ctx.sim, user.id);
  return tokensReply(ctx, tokens, useRefreshCookie, { user: userView(user) });
}

function tokensReply(ctx: Context, tokens: ReturnType<typeof startSession>, useRefreshCookie: boolean, extra: Record<string, unknown>) {
  if (useRefreshCookie) {
    const maxAge = Math.floor(ctx.sim.state.config.refreshTokenTtlMs / 1000);
    ctx.setCookies.push(refreshCookie(tokens.refreshToken, maxAge, isSecure(ctx)));
  }
  return {
    accessToken: tokens.accessToken,
    refreshToken: useRefreshCookie ? null : tokens.refreshToken,
    tokenType: 'Bearer',
    expiresIn: tokens.expiresIn,
    ...extra,
  };
}

const isSecure = (ctx: Context) => ctx.publicOrigin.startsWith('https:');

function wantsCookie(body: Record<string, unknown>): boolean {
  return body.useRefreshCookie !== false;
}

export function registerAccountRoutes(router: Router) {
  router.add('POST', '/auth/register', {}, (ctx) => {
    const { sim, body } = ctx;
    const email = text(body, 'email').toLowerCase();
    const nickname = text(body, 'nickname');
    const password = text(body, 'password', { trim: false });
    const referralCode = text(body, 'referralCode', { required: false });
    if (!EMAIL.test(email)) throw badRequest('Enter a valid email address.');
    if (!NICKNAME.test(nickname)) throw badRequest('Nickname must be 3–30 characters and start with a letter or number.');
    if (password.length < 8) throw badRequest('Password must be at least 8 characters.');
    if (body.agreementAccepted !== true) throw badRequest('You must accept the user agreement.', 'agreement_required');
    if (body.agreementVersionKey !== sim.state.currentAgreementKey) {
      throw badRequest('The user agreement has changed. Please review the current version and try again.', 'agreement_outdated');
    }
    let referrer: User | undefined;
    if (referralCode) {
      referrer = [...sim.state.users.values()].find((u) => u.referralCode.toLowerCase() === referralCode.toLowerCase());
      if (!referrer) throw badRequest('Referral code not found.', 'referral_code_invalid');
    }
    if (sim.userByEmail(email)) throw conflict('An account with this email already exists.', 'email_taken');
    if (sim.userByUsername(nickname)) throw conflict('This username is already taken.', 'username_taken');
    const user = newUser(sim, { email, nickname, password });
    if (referrer) {
      user.referredBy = referrer.id;
      user.referralAppliedAt = sim.iso();
    }
    sim.state.users.set(user.id, user);
    sendMail(ctx, user, 'verify_email');
    return reply(201, { message: 'Registration successful.' });
  });

  router.add('POST', '/auth/verify-email', {}, (ctx) => {
    const user = useMailToken(ctx.sim, text(ctx.body, 'token'), 'verify_email');
    user.emailVerifiedAt ??= ctx.sim.iso();
    return { message: 'Your email has been verified. You can now log in.' };
  });

  router.add('POST', '/auth/resend-verification', {}, (ctx) => {
    const email = text(ctx.body, 'email').toLowerCase();
    limitMailRequests(ctx.sim, email);
    const user = ctx.sim.userByEmail(email);
    if (user && !user.emailVerifiedAt) sendMail(ctx, user, 'verify_email');
    // The same answer whether or not the address exists, so it cannot be used to probe accounts.
    return { message: 'If an unverified account exists for this email, a new verification email has been sent.' };
  });

  router.add('POST', '/auth/forgot-password', {}, (ctx) => {
    const email = text(ctx.body, 'email').toLowerCase();
    limitMailRequests(ctx.sim, email);
    const user = ctx.sim.userByEmail(email);
    if (user && user.status !== 'banned') sendMail(ctx, user, 'reset_password');
    return { message: 'If an account exists for this email, a password reset link has been sent.' };
  });

  router.add('POST', '/auth/reset-password', {}, (ctx) => {
    const newPassword = text(ctx.body, 'newPassword', { trim: false });
    if (newPassword.length < 8) throw badRequest('Password must be at least 8 characters.');
    const user = useMailToken(ctx.sim, text(ctx.body, 'token'), 'reset_password');
    user.passwordHash = hashPassword(newPassword);
    user.passwordChangedAt = ctx.sim.iso();
    revokeAllSessions(ctx.sim, user.id);
    return { message: 'Your password has been reset. You can now log in.' };
  });

  router.add('POST', '/auth/login', {}, (ctx) => {
    const { sim, body } = ctx;
    const email = text(body, 'email').toLowerCase();
    const password = text(body, 'password', { trim: false });
    const now = sim.now();
    const failures = recent(sim.state.loginFailures.get(email), now, LOGIN_WINDOW_MS);
    if (failures.length >= sim.state.config.loginAttemptLimit) {
      throw new HttpError(401, 'Too many failed sign-in attempts. Please try again in 15 minutes.', 'auth_login_attempts');
    }
    const user = sim.userByEmail(email);
    if (!user || !checkPassword(password, user.passwordHash)) {
      failures.push(now);
      sim.state.loginFailures.set(email, failures);
      throw new HttpError(401, 'Invalid credentials.', 'invalid_credentials');
    }
    sim.state.loginFailures.delete(email);
    if (user.status === 'banned') throw bannedError();
    if (!user.emailVerifiedAt) throw new HttpError(403, 'Please verify your email before logging in.', 'email_not_verified');
    if (user.twoFactor.enabled) {
      const challengeId = `ch_${sim.token(18)}`;
      sim.state.challenges.set(challengeId, { userId: user.id, expiresAt: now + CHALLENGE_TTL_MS, attempts: 0, useRefreshCookie: wantsCookie(body) });
      return { requiresTwoFactor: true, challengeId };
    }
    return tokenResponse(ctx, user, wantsCookie(body));
  });

  router.add('POST', '/auth/login/2fa', {}, (ctx) => {
    const { sim, body } = ctx;
    const challengeId = text(body, 'challengeId');
    const code = text(body, 'code');
    const challenge = sim.state.challenges.get(challengeId);
    if (!challenge || challenge.expiresAt <= sim.now()) {
      sim.state.challenges.delete(challengeId);
      throw badRequest('This sign-in attempt has expired. Please log in again.', 'auth_2fa_expired');
    }
    const user = sim.state.users.get(challenge.userId)!;
    if (user.status === 'banned') throw bannedError();
    if (!consumeTotp(sim, user, code)) {
      challenge.attempts += 1;
      if (challenge.attempts >= sim.state.config.twoFactorAttemptLimit) {
        sim.state.challenges.delete(challengeId);
        throw new HttpError(401, 'Too many incorrect codes. Please log in again.', 'auth_2fa_attempts');
      }
      throw badRequest('Invalid two-factor code.', 'auth_2fa_invalid');
    }
    sim.state.challenges.delete(challengeId);
    return tokenResponse(ctx, user, wantsCookie(body));
  });

  router.add('POST', '/auth/refresh', {}, (ctx) => {
    const fromBody = typeof ctx.body.refreshToken === 'string' && ctx.body.refreshToken ? ctx.body.refreshToken : '';
    const presented = fromBody || ctx.cookies[REFRESH_COOKIE] || '';
    if (!presented) throw new HttpError(401, 'Refresh token missing.', 'unauthorized');
    try {
      const { tokens } = rotateRefreshToken(ctx.sim, presented);
      // A token that came in the body is answered in the body (host); a cookie is renewed as a cookie.
      return tokensReply(ctx, tokens, !fromBody, { message: 'Token refreshed successfully.' });
    } catch (error) {
      if (!fromBody) ctx.setCookies.push(refreshCookie('', 0, isSecure(ctx)));
      throw error;
    }
  });

  router.add('POST', '/auth/logout', { auth: true }, (ctx) => {
    revokeSession(ctx.sim, ctx.sessionId);
    ctx.setCookies.push(refreshCookie('', 0, isSecure(ctx)));
    return { message: 'Logged out.' };
  });
}

/** Checks a code against the enabled secret; each code is accepted once, so a seen code cannot be replayed. */
export function consumeTotp(sim: Sim, user: User, code: string): boolean {
  const secret = user.twoFactor.secret;
  const step = secret ? matchTotpStep(secret, code, sim.now()) : null;
  if (step === null || step <= user.twoFactor.lastStep) return false;
  user.twoFactor.lastStep = step;
  user.twoFactor.lastUsedAt = sim.iso();
  return true;
}
