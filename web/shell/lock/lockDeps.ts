// What the app lock needs from the outside world, gathered in one seam so the
// provider can be driven by the real service client or by a test double.

export interface AppLockCredential {
  id: string;
  name: string;
}

export interface AppLockStatus {
  credentials: AppLockCredential[];
}

export interface UnlockResponse {
  unlockToken: string;
  expiresAt: string;
}

export interface AppLockDeps {
  appLockStatus(): Promise<AppLockStatus>;
  /** The client stores the returned unlock token itself. */
  passwordUnlock(password: string): Promise<UnlockResponse>;
  beginWebAuthnAuthentication(): Promise<unknown>;
  finishWebAuthnAuthentication(body: { response: unknown }): Promise<UnlockResponse>;
  beginWebAuthnRegistration(): Promise<unknown>;
  finishWebAuthnRegistration(body: { response: unknown; deviceName: string }): Promise<UnlockResponse>;
  removeWebAuthnCredential(credentialId: string): Promise<AppLockStatus>;
  hasFreshAppUnlock(): boolean;
  clearUnlockToken(): void | Promise<void>;
  /** WebAuthn ceremonies, taking and returning the JSON forms. */
  startAuthentication(optionsJSON: unknown): Promise<unknown>;
  startRegistration(optionsJSON: unknown): Promise<unknown>;
}
