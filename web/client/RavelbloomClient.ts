// The service client: the request pipeline of ClientCore, the operations that change
// the stored tokens, and each domain's operations (operations/<domain>.ts).
import { ClientCore } from './ClientCore';
import { isJsonObject } from './json';
import { accessOperations } from './operations/access';
import { earningOperations } from './operations/earning';
import { paymentsOperations } from './operations/payments';
import { profileOperations } from './operations/profile';
import { publicContentOperations } from './operations/publicContent';
import { recordsOperations } from './operations/records';
import type { LoginResponse, LoginTokens, RefreshSessionResult, UnlockResponse } from './operations/session';
import { withdrawalsOperations } from './operations/withdrawals';
import { assertValidTokens, isLoginSuccess, tokenPairOf } from './tokens';
import type { RavelbloomClientConfig } from './types';

/** The domains' operations; the client's type is read from this one list. */
const domains = [
  accessOperations,
  publicContentOperations,
  profileOperations,
  earningOperations,
  paymentsOperations,
  recordsOperations,
  withdrawalsOperations,
] as const;

type AllOf<T extends readonly object[]> = T extends readonly [infer First, ...infer Rest extends readonly object[]] ? First & AllOf<Rest> : unknown;
type DomainOperations = AllOf<typeof domains>;

class SessionClient extends ClientCore {
  constructor(config: RavelbloomClientConfig = {}) {
    super(config);
  }

  /** Signs in; stores the tokens unless the service asks for a second factor. */
  async login({ email, password }: { email: string; password: string }): Promise<LoginResponse> {
    const body = { email, password, useRefreshCookie: this.useRefreshCookie };
    const response = await this.request<LoginResponse>('/auth/login', { method: 'POST', body, auth: false });
    if (isLoginSuccess(response)) await this.storeSignIn(response);
    return response;
  }

  async completeTwoFactorLogin({ challengeId, code }: { challengeId: string; code: string }): Promise<LoginTokens> {
    const body = { challengeId, code, useRefreshCookie: this.useRefreshCookie };
    const response = await this.request<LoginTokens>('/auth/login/2fa', { method: 'POST', body, auth: false });
    await this.storeSignIn(response);
    return response;
  }

  async refreshSession(): Promise<RefreshSessionResult> {
    const pair = await this.refreshTokens();
    return { message: 'Token refreshed successfully.', accessToken: pair.accessToken, refreshToken: pair.refreshToken };
  }

  /** Tells the service; the local session ends whatever it answers. */
  async logout(): Promise<unknown> {
    let result: unknown;
    try {
      result = await this.request('/auth/logout', { method: 'POST', body: {}, retryOnUnauthorized: false });
    } catch (error) {
      await this.clearStores().catch(() => undefined);
      throw error;
    }
    await this.clearStores();
    return result;
  }

  async finishWebAuthnRegistration({ response, deviceName }: { response: unknown; deviceName?: string | null }): Promise<UnlockResponse> {
    const body = { response, deviceName };
    return this.unlockWith('/me/app-lock/webauthn/registration/verify', body);
  }

  async finishWebAuthnAuthentication({ response }: { response: unknown }): Promise<UnlockResponse> {
    return this.unlockWith('/me/app-lock/webauthn/authentication/verify', { response });
  }

  async passwordUnlock(password: string): Promise<UnlockResponse> {
    return this.unlockWith('/me/app-lock/password-unlock', { password });
  }

  private async storeSignIn(response: unknown): Promise<void> {
    assertValidTokens(response, this.useRefreshCookie);
    const pair = tokenPairOf(response);
    try {
      await this.tokenStore?.setTokens(pair);
    } catch (error) {
      // Nothing here can use the new session any more: end it at the service
      // rather than leave it open there.
      await this.endSessionOf(pair.accessToken).catch((logoutError: unknown) => {
        console.warn('Server logout failed:', logoutError);
      });
      throw error;
    }
  }

  /** Logs a session out at the service by its access token, without the stores. */
  private endSessionOf(accessToken: string): Promise<unknown> {
    return this.request('/auth/logout', {
      method: 'POST',
      body: {},
      auth: false,
      headers: { Authorization: `Bearer ${accessToken}` },
    });
  }

  private async unlockWith(path: string, body: Record<string, unknown>): Promise<UnlockResponse> {
    const response = await this.request<UnlockResponse>(path, { method: 'POST', body });
    const { unlockToken, expiresAt } = isJsonObject(response) ? response : {};
    if (typeof unlockToken === 'string' && unlockToken !== '' && typeof expiresAt === 'string') {
      await this.appUnlockTokenStore?.setUnlockToken(unlockToken, expiresAt);
    }
    return response;
  }
}

for (const domain of domains) Object.assign(SessionClient.prototype, domain);

export type RavelbloomClient = SessionClient & DomainOperations;

/** The class with every domain's operations on its prototype, as the list above puts them there. */
export const RavelbloomClient = SessionClient as {
  new (config?: RavelbloomClientConfig): RavelbloomClient;
  prototype: RavelbloomClient;
};
