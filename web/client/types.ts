// Shapes shared by the service client, its token stores and its callers.
import type { ConnectionMonitor } from './connection';

/** Any value a JSON body can hold. */
export type JsonValue = string | number | boolean | null | JsonValue[] | { [key: string]: JsonValue };

export type { JsonObject } from './json';

/** The parsed body of a response: JSON, the raw text when it is not JSON, or null when empty. */
export type Payload = unknown;

/** The pair the session store keeps. The refresh token is absent when the service keeps it in a cookie. */
export interface TokenPair {
  accessToken: string;
  refreshToken?: string | null;
}

/** Session token store the client reads and writes (implemented next to the client instance). */
export interface TokenStore {
  getAccessToken(): Promise<string | null | undefined>;
  /** Optional: a store without it holds no refresh token for the client. */
  getRefreshToken?(): Promise<string | null | undefined>;
  setTokens(pair: TokenPair): Promise<void>;
  clearTokens(): Promise<void>;
}

/** Store of the short-lived app-unlock token. */
export interface UnlockTokenStore {
  getUnlockToken(): Promise<string | null | undefined>;
  setUnlockToken(token: string, expiresAt: string): Promise<void>;
  clearUnlockToken(): Promise<void>;
}

export type HttpMethod = 'GET' | 'POST' | 'PUT' | 'PATCH' | 'DELETE';

/** Per-call options of the request pipeline. */
export interface RequestOptions {
  method?: HttpMethod;
  /** Sent as JSON; members whose value is undefined are left out. */
  body?: unknown;
  /** Attach the tokens and allow refresh-and-retry and the ban handling. Default true. */
  auth?: boolean;
  /** On a 401, refresh and repeat once. Default true. */
  retryOnUnauthorized?: boolean;
  headers?: Record<string, string>;
  signal?: AbortSignal;
  /** Default 30000. */
  timeoutMs?: number;
}

/** Configuration of a client; every item is optional. */
export interface RavelbloomClientConfig {
  baseUrl?: string;
  tokenStore?: TokenStore;
  appUnlockTokenStore?: UnlockTokenStore;
  clientPlatform?: string;
  /** Default true: the refresh token lives in a cookie of the service. */
  useRefreshCookie?: boolean;
  /** Told whether each request got an answer (the shell's connection state). */
  connection?: ConnectionMonitor;
}

/** Options of one transfer through `fetchWithTimeout`. */
export interface TransportOptions extends Omit<RequestInit, 'signal'> {
  timeoutMs?: number;
  signal?: AbortSignal | null;
}

/** Values a query-string record may hold; null, undefined and "" are left out. */
export type QueryValue = string | number | boolean | null | undefined;
export type QueryParams = Record<string, QueryValue>;
