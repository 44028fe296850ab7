// Profile, security (password, two-factor), preferences and the app lock's unlock token.
import QRCode from 'qrcode';
import { clearUnlockTokens, issueUnlockToken } from '../auth.js';
import { HttpError, badRequest, notFound, objectBody, text } from '../http.js';
import type { Router } from '../router.js';
import { checkPassword, hashPassword } from '../sim.js';
import { matchTotpStep, newTotpSecret, otpauthUrl } from '../totp.js';
import { profileView, userView } from '../views.js';
import { consumeTotp } from './accounts.js';
import type { User } from '../state.js';

// The settings form allows 80 characters per name; the service takes as many.
const NAME_MAX = 80;
const SUPPORTED_LANGUAGES = [{ code: 'en', label: 'English' }];

export function preferencesView(user: User) {
  return { ...user.preferences, notificationPreference: { ...user.preferences.notificationPreference }, supportedLanguages: SUPPORTED_LANGUAGES };
}

function appLockStatusView(user: User) {
  return { passkeyUnlockEnabled: false, credentials: user.passkeys.map((p) => ({ ...p })) };
}

const wrongPassword = () => new HttpError(403, 'Incorrect account password.', 'recent_unlock_failed');

export function registerProfileRoutes(router: Router) {
  router.add('GET', '/me/profile', { auth: true }, ({ user }) => ({ user: userView(user), profile: profileView(user) }));

  router.add('PATCH', '/me/profile', { auth: true, mutating: true }, ({ user, body }) => {
    const next = { ...user.profile };
    for (const name of ['firstName', 'lastName', 'nickname'] as const) {
      if (body[name] === undefined) continue;
      const value = text(body, name, { required: false });
      if (value.length > NAME_MAX) throw badRequest(`${name} must be at most ${NAME_MAX} characters.`);
      next[name] = value;
    }
    if (body.dateOfBirth !== undefined) {
      const value = text(body, 'dateOfBirth', { required: false });
      if (value && (!/^\d{4}-\d{2}-\d{2}$/.test(value) || Number.isNaN(Date.parse(`${value}T00:00:00Z`)))) {
        throw badRequest('Date of birth must be a date (YYYY-MM-DD).');
      }
      next.dateOfBirth = value;
    }
    user.profile = next;
    return { user: userView(user), profile: profileView(user) };
  });

  router.add('GET', '/me/security', { auth: true }, ({ user }) => ({
    twoFactor: { enabled: user.twoFactor.enabled, lastUsedAt: user.twoFactor.lastUsedAt },
    passwordChangedAt: user.passwordChangedAt,
    emailVerifiedAt: user.emailVerifiedAt,
  }));

  router.add('POST', '/me/security/change-password', { auth: true, mutating: true }, ({ sim, user, body }) => {
    const currentPassword = text(body, 'currentPassword', { trim: false });
    const newPassword = text(body, 'newPassword', { trim: false });
    if (!checkPassword(currentPassword, user.passwordHash)) throw badRequest('Current password is incorrect.', 'invalid_current_password');
    if (newPassword.length < 8) throw badRequest('Password must be at least 8 characters.');
    user.passwordHash = hashPassword(newPassword);
    user.passwordChangedAt = sim.iso();
    clearUnlockTokens(sim, user.id);
    return { message: 'Password changed successfully.' };
  });

  router.add('POST', '/me/security/2fa/setup', { auth: true, mutating: true }, async ({ user }) => {
    if (user.twoFactor.enabled) throw new HttpError(409, 'Two-factor authentication is already enabled.', 'two_factor_enabled');
    const secret = newTotpSecret();
    user.twoFactor.pendingSecret = secret;
    const url = otpauthUrl(secret, user.email);
    const qrCodeDataUrl = await QRCode.toDataURL(url, { errorCorrectionLevel: 'M', margin: 1, width: 240 });
    return { secret, otpauthUrl: url, qrCodeDataUrl };
  });

  router.add('POST', '/me/security/2fa/confirm', { auth: true, mutating: true }, ({ sim, user, body }) => {
    const code = text(body, 'code');
    const pending = user.twoFactor.pendingSecret;
    if (!pending) throw badRequest('Start the two-factor setup first.', 'two_factor_not_started');
    const step = matchTotpStep(pending, code, sim.now());
    if (step === null) throw badRequest('Invalid two-factor code.', 'auth_2fa_invalid');
    user.twoFactor = { enabled: true, secret: pending, pendingSecret: null, lastUsedAt: sim.iso(), lastStep: step };
    return { message: 'Two-factor authentication enabled.', enabled: true };
  });

  router.add('POST', '/me/security/2fa/disable', { auth: true, mutating: true }, ({ user, sim, body }) => {
    if (!user.twoFactor.enabled) throw badRequest('Two-factor authentication is not enabled.', 'two_factor_disabled');
    if (!consumeTotp(sim, user, text(body, 'code'))) throw badRequest('Invalid two-factor code.', 'auth_2fa_invalid');
    user.twoFactor = { enabled: false, secret: null, pendingSecret: null, lastUsedAt: user.twoFactor.lastUsedAt, lastStep: -1 };
    return { message: 'Two-factor authentication disabled.', enabled: false };
  });

  router.add('GET', '/me/preferences', { auth: true }, ({ user }) => preferencesView(user));

  router.add('PATCH', '/me/preferences', { auth: true }, ({ user, body }) => {
    const next = structuredClone(user.preferences);
    if (body.themePreference !== undefined) {
      if (body.themePreference !== 'dark' && body.themePreference !== 'light') throw badRequest('themePreference must be "dark" or "light".');
      next.themePreference = body.themePreference;
    }
    if (body.languagePreference !== undefined) {
      if (!SUPPORTED_LANGUAGES.some((l) => l.code === body.languagePreference)) throw badRequest('Unsupported language.');
      next.languagePreference = body.languagePreference as string;
    }
    if (body.notificationPreference !== undefined) {
      const channels = objectBody(body.notificationPreference);
      for (const name of ['inApp', 'email'] as const) {
        if (channels[name] === undefined) continue;
        if (typeof channels[name] !== 'boolean') throw badRequest(`notificationPreference.${name} must be a boolean.`);
        next.notificationPreference[name] = channels[name] as boolean;
      }
    }
    if (body.preferredTapMode !== undefined) {
      if (body.preferredTapMode !== 'free' && body.preferredTapMode !== 'premium') throw badRequest('preferredTapMode must be "free" or "premium".');
      next.preferredTapMode = body.preferredTapMode;
    }
    user.preferences = next;
    return preferencesView(user);
  });

  router.add('GET', '/me/app-lock/status', { auth: true }, ({ user }) => appLockStatusView(user));

  router.add('POST', '/me/app-lock/password-unlock', { auth: true }, ({ sim, user, body }) => {
    const password = text(body, 'password', { trim: false });
    if (!checkPassword(password, user.passwordHash)) throw wrongPassword();
    return issueUnlockToken(sim, user.id);
  });

  router.add('POST', '/me/app-lock/webauthn/registration/options', { auth: true, mutating: true, sensitive: true }, ({ sim, user }) => {
    const challenge = sim.token(32);
    sim.state.webauthnChallenges.set(challenge, { userId: user.id, kind: 'registration', expiresAt: sim.now() + 5 * 60_000 });
    return {
      challenge,
      rp: { name: 'Ravelbloom' },
      user: { id: Buffer.from(user.id).toString('base64url'), name: user.email, displayName: user.nickname },
      pubKeyCredParams: [{ type: 'public-key', alg: -7 }, { type: 'public-key', alg: -257 }],
      timeout: 60000,
      attestation: 'none',
      excludeCredentials: user.passkeys.map((p) => ({ id: p.id, type: 'public-key' })),
      authenticatorSelection: { authenticatorAttachment: 'platform', userVerification: 'required', residentKey: 'preferred' },
    };
  });

  router.add('POST', '/me/app-lock/webauthn/registration/verify', { auth: true, mutating: true, sensitive: true }, ({ sim, user, body }) => {
    const response = objectBody(body.response);
    const clientData = readClientData(response);
    const pending = sim.state.webauthnChallenges.get(String(clientData.challenge ?? ''));
    if (clientData.type !== 'webauthn.create' || !pending || pending.userId !== user.id || pending.kind !== 'registration' || pending.expiresAt <= sim.now()) {
      throw badRequest('Passkey registration could not be verified.', 'webauthn_invalid');
    }
    sim.state.webauthnChallenges.delete(String(clientData.challenge));
    const id = text(response, 'id');
    const name = typeof body.deviceName === 'string' ? body.deviceName.trim().slice(0, 80) : '';
    user.passkeys.push({ id, name, createdAt: sim.iso(), lastUsedAt: null });
    return issueUnlockToken(sim, user.id);
  });

  router.add('POST', '/me/app-lock/webauthn/authentication/options', { auth: true }, ({ sim, user }) => {
    const challenge = sim.token(32);
    sim.state.webauthnChallenges.set(challenge, { userId: user.id, kind: 'authentication', expiresAt: sim.now() + 5 * 60_000 });
    return { challenge, timeout: 60000, userVerification: 'required', allowCredentials: user.passkeys.map((p) => ({ id: p.id, type: 'public-key' })) };
  });

  // Signatures of passkey assertions are not checked here, so unlocking by passkey stays off
  // rather than accepting an unverified assertion.
  router.add('POST', '/me/app-lock/webauthn/authentication/verify', { auth: true }, () => {
    throw badRequest('Passkey unlocking is currently disabled. Use your password.', 'passkey_unlock_disabled');
  });

  router.add('DELETE', '/me/app-lock/webauthn/credentials/{credentialId}', { auth: true, sensitive: true }, ({ user, params }) => {
    const before = user.passkeys.length;
    user.passkeys = user.passkeys.filter((p) => p.id !== params.credentialId);
    if (user.passkeys.length === before) throw notFound('Passkey not found.');
    return appLockStatusView(user);
  });
}

function readClientData(response: Record<string, unknown>): Record<string, unknown> {
  const inner = objectBody(response.response);
  try {
    return JSON.parse(Buffer.from(String(inner.clientDataJSON ?? ''), 'base64url').toString('utf8'));
  } catch {
    throw badRequest('Passkey registration could not be verified.', 'webauthn_invalid');
  }
}

