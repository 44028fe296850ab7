// The request pipeline every operation goes through: headers, tokens, time-out,
// the one refresh-and-repeat on 401, the banned-account clearing and error mapping.
import { ApiError } from './ApiError';
import type { ConnectionMonitor } from './connection';
import { isLeavingDocument } from './pageLifecycle';
import { safeJson } from './json';
import { Messages, messageForStatus } from './messages';
import { isBannedPayload } from './payload';
import { buildQuery } from './query';
import { resolveApiBaseUrl } from './settings';
import { isUsableRefresh, tokenPairOf, withoutTokens } from './tokens';
import { HeaderList, withDeadline } from './transport';
import type {
  QueryParams,
  RavelbloomClientConfig,
  RequestOptions,
  TokenPair,
  TokenStore,
  TransportOptions,
  UnlockTokenStore,
} from './types';

const REFRESH_TIMEOUT_MS = 20_000;

interface Answer {
  status: number;
  payload: unknown;
}

function stripTrailingSlashes(url: string): string {
  return url.replace(/\/+$/, '');
}

function isSuccess(status: number): boolean {
  return status >= 200 && status < 300;
}

export class ClientCore {
  readonly baseUrl: string;
  protected readonly tokenStore: TokenStore | undefined;
  protected readonly appUnlockTokenStore: UnlockTokenStore | undefined;
  protected readonly clientPlatform: string | undefined;
  protected readonly useRefreshCookie: boolean;
  /** Told of every exchange's outcome: answered, or no answer at all. */
  readonly connection: ConnectionMonitor | undefined;
  private refreshInFlight: Promise<TokenPair> | null = null;

  constructor(config: RavelbloomClientConfig = {}) {
    this.baseUrl = stripTrailingSlashes(config.baseUrl ?? resolveApiBaseUrl());
    this.tokenStore = config.tokenStore;
    this.appUnlockTokenStore = config.appUnlockTokenStore;
    this.clientPlatform = config.clientPlatform || undefined;
    this.useRefreshCookie = config.useRefreshCookie ?? true;
    this.connection = config.connection;
  }

  /** Sends one request; the parsed payload on 2xx, an `ApiError` otherwise. */
  async request<T = unknown>(path: string, options: RequestOptions = {}): Promise<T> {
    const auth = options.auth ?? true;
    const retryOnUnauthorized = options.retryOnUnauthorized ?? true;
    const headers = await this.buildHeaders(options, auth);
    const hasBody = options.body !== undefined;
    const { status, payload } = await this.exchange(this.baseUrl + path, {
      method: options.method ?? 'GET',
      headers,
      body: hasBody ? JSON.stringify(options.body) : undefined,
      timeoutMs: options.timeoutMs,
      signal: options.signal,
    });

    if (status === 401 && auth && retryOnUnauthorized && this.tokenStore) {
      await this.refreshTokens();
      return this.request<T>(path, { ...options, retryOnUnauthorized: false });
    }
    if (status === 403 && auth && this.tokenStore && isBannedPayload(payload)) {
      await this.clearStores();
    }
    if (!isSuccess(status)) throw new ApiError(status, messageForStatus(status, payload), payload);
    return payload as T;
  }

  /** Refreshes the tokens; concurrent callers share one exchange. */
  refreshTokens(): Promise<TokenPair> {
    if (!this.tokenStore) return Promise.reject(new ApiError(401, Messages.sessionExpired, null));
    if (!this.refreshInFlight) {
      this.refreshInFlight = this.performRefresh().finally(() => {
        this.refreshInFlight = null;
      });
    }
    return this.refreshInFlight;
  }

  /** The refresh exchange itself, sent outside the pipeline with its own headers. */
  async performRefresh(): Promise<TokenPair> {
    const store = this.tokenStore;
    if (!store) throw new ApiError(401, Messages.sessionExpired, null);
    const refreshToken = store.getRefreshToken ? await store.getRefreshToken() : null;
    const { status, payload } = await this.exchange(`${this.baseUrl}/auth/refresh`, {
      method: 'POST',
      headers: { Accept: 'application/json', 'Content-Type': 'application/json' },
      body: JSON.stringify(refreshToken ? { refreshToken } : {}),
      timeoutMs: REFRESH_TIMEOUT_MS,
    });
    if (!isSuccess(status)) {
      if (status === 401 || (status === 403 && isBannedPayload(payload))) await this.clearStores();
      throw new ApiError(status, messageForStatus(status, payload), payload);
    }
    if (!isUsableRefresh(payload, this.useRefreshCookie)) {
      throw new ApiError(401, Messages.sessionExpired, withoutTokens(payload));
    }
    const pair = tokenPairOf(payload);
    await store.setTokens(pair);
    return pair;
  }

  /** One transfer under a time-out and the caller's cancel; resolves to the raw response. */
  fetchWithTimeout(url: string, options: TransportOptions = {}): Promise<Response> {
    const { timeoutMs, signal, ...init } = options;
    return withDeadline(timeoutMs, signal, (abortSignal) => fetch(url, { ...init, signal: abortSignal }));
  }

  /** "" or "?" followed by the form-encoded pairs that have a value. */
  query(params?: QueryParams | null): string {
    return buildQuery(params);
  }

  /** Clears the session and unlock stores together. */
  protected async clearStores(): Promise<void> {
    await Promise.all([this.tokenStore?.clearTokens(), this.appUnlockTokenStore?.clearUnlockToken()]);
  }

  private async buildHeaders(options: RequestOptions, auth: boolean): Promise<Record<string, string>> {
    const headers = new HeaderList();
    headers.set('Accept', 'application/json');
    if (options.body !== undefined) headers.set('Content-Type', 'application/json');
    for (const [name, value] of Object.entries(options.headers ?? {})) headers.set(name, value);
    if (this.clientPlatform) headers.set('X-Client-Platform', this.clientPlatform);
    if (auth) {
      const [accessToken, unlockToken] = await Promise.all([
        this.tokenStore?.getAccessToken(),
        this.appUnlockTokenStore?.getUnlockToken(),
      ]);
      if (accessToken) headers.set('Authorization', `Bearer ${accessToken}`);
      if (unlockToken) headers.set('X-App-Unlock-Token', unlockToken);
    }
    return headers.toRecord();
  }

  /**
   * Sends and reads the whole body under one time-out, so a service that stalls
   * after the status line still ends in the time-out error instead of hanging.
   */
  private async exchange(url: string, options: TransportOptions): Promise<Answer> {
    const { timeoutMs, signal, ...init } = options;
    try {
      const answer = await withDeadline(timeoutMs, signal, async (abortSignal) => {
        const response = await fetch(url, { ...init, credentials: 'include', signal: abortSignal });
        const text = await response.text();
        return { status: response.status, payload: text === '' ? null : safeJson(text) };
      });
      this.connection?.noteAnswer();
      return answer;
    } catch (error) {
      // A caller's cancel and a page being left say nothing about the service.
      if (!signal?.aborted && !isLeavingDocument()) this.connection?.noteFailure();
      throw error;
    }
  }
}
