// The real service client, token stores and router, as the pages use them.
import { documentRouter, replaceAppRoute } from '../access/routes';
import { apiClient } from '../client/apiClient';
import { appUnlockTokenStore, webTokenStore } from '../client/tokenStores';
import type { ShellServices } from './services';

export const defaultShellServices: ShellServices = {
  client: apiClient,
  tokenStore: webTokenStore,
  unlockTokenStore: appUnlockTokenStore,
  replaceRoute: (path) => replaceAppRoute(documentRouter, path),
};
