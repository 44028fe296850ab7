// In-memory token stores for client tests; each keeps a log of what was called.
import type { TokenPair, TokenStore, UnlockTokenStore } from '../types';

export class MemoryTokenStore implements TokenStore {
  calls: string[] = [];
  constructor(
    public accessToken: string | null = null,
    public refreshToken: string | null = null,
  ) {}

  async getAccessToken() {
    this.calls.push('getAccessToken');
    return this.accessToken;
  }
  async getRefreshToken() {
    this.calls.push('getRefreshToken');
    return this.refreshToken;
  }
  async setTokens(pair: TokenPair) {
    this.calls.push('setTokens');
    this.accessToken = pair.accessToken;
    this.refreshToken = pair.refreshToken ?? null;
  }
  async clearTokens() {
    this.calls.push('clearTokens');
    this.accessToken = null;
    this.refreshToken = null;
  }
}

export class MemoryUnlockStore implements UnlockTokenStore {
  calls: string[] = [];
  expiresAt: string | null = null;
  constructor(public token: string | null = null) {}

  async getUnlockToken() {
    this.calls.push('getUnlockToken');
    return this.token;
  }
  async setUnlockToken(token: string, expiresAt: string) {
    this.calls.push('setUnlockToken');
    this.token = token;
    this.expiresAt = expiresAt;
  }
  async clearUnlockToken() {
    this.calls.push('clearUnlockToken');
    this.token = null;
    this.expiresAt = null;
  }
}
