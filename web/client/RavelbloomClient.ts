// The service client: the pipeline of ClientCore, the operations that change the
// stored tokens, and the catalogue's operation groups mixed into one class.
import { ClientCore } from './ClientCore';
import { isJsonObject } from './json';
import { accessOperations, type AccessOperations } from './operations/access';
import { earningOperations, type EarningOperations } from './operations/earning';
import { paymentsOperations, type PaymentsOperations } from './operations/payments';
import { profileOperations, type ProfileOperations } from './operations/profile';
import { publicContentOperations, type PublicContentOperations } from './operations/publicContent';
import { recordsOperations, type RecordsOperations } from './operations/records';
import { withdrawalsOperations, type WithdrawalsOperations } from './operations/withdrawals';
import type { LoginResponse, LoginTokens, RefreshSessionResult, UnlockResponse } from './responses';
import { assertValidTokens, isLoginSuccess, tokenPairOf } from './tokens';
import type { RavelbloomClientConfig } from './types';

// The class and the interface below merge on purpose: the operation groups are
// mixed into the prototype at the end of this file.
// eslint-disable-next-line @typescript-eslint/no-unsafe-declaration-merging
export class RavelbloomClient extends ClientCore {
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

  async finishWebAuthnRegistration({ response, deviceName }: { response: unknown; deviceName?: string | null }) {
    const body = { response, deviceName };
    return this.unlockWith('/me/app-lock/webauthn/registration/verify', body);
  }

  async finishWebAuthnAuthentication({ response }: { response: unknown }) {
    return this.unlockWith('/me/app-lock/webauthn/authentication/verify', { response });
  }

  async passwordUnlock(password: string) {
    return this.unlockWith('/me/app-lock/password-unlock', { password });
  }

  private async storeSignIn(response: unknown): Promise<void> {
    assertValidTokens(response, this.useRefreshCookie);
    await this.tokenStore?.setTokens(tokenPairOf(response));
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

// The catalogue's operations live in small groups by domain; they become
// ordinary methods of the class here.
// eslint-disable-next-line @typescript-eslint/no-unsafe-declaration-merging
export interface RavelbloomClient
  extends AccessOperations,
    PublicContentOperations,
    ProfileOperations,
    EarningOperations,
    PaymentsOperations,
    RecordsOperations,
    WithdrawalsOperations {}

Object.assign(
  RavelbloomClient.prototype,
  accessOperations,
  publicContentOperations,
  profileOperations,
  earningOperations,
  paymentsOperations,
  recordsOperations,
  withdrawalsOperations,
);
