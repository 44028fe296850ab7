// The one service client of the UI. Inside the host the refresh token travels in
// the body and is kept in the vault; in a browser it stays in the service's cookie.
import { ConnectionMonitor } from './connection';
import { isHostMode } from './hostBridge';
import { RavelbloomClient } from './index';
import { resolveApiBaseUrl } from './settings';
import { appUnlockTokenStore, webTokenStore } from './tokenStores';

const DEVELOPMENT_API_BASE_URL = 'http://localhost:3000/api';

/** The configured API base without trailing slashes, or the local development address. */
export function clientBaseUrl(base?: string): string {
  return resolveApiBaseUrl(base) || DEVELOPMENT_API_BASE_URL;
}

/** A client as the UI configures it; whether the host is there is read at the call. */
export function createApiClient(connection = new ConnectionMonitor()): RavelbloomClient {
  return new RavelbloomClient({
    connection,
    baseUrl: clientBaseUrl(),
    tokenStore: webTokenStore,
    appUnlockTokenStore,
    clientPlatform: 'web',
    useRefreshCookie: !isHostMode(),
  });
}

export const apiClient = createApiClient();
