// The real service client, token stores and router, as the pages use them.
import { apiClient } from '../client/apiClient';
import { appUnlockTokenStore, webTokenStore } from '../client/tokenStores';
import { documentRouter, replaceAppRoute } from '../shell/documentRouter';
import type { Services } from '../shell/services';

export const defaultServices: Services = {
  client: apiClient,
  tokenStore: webTokenStore,
  unlockTokenStore: appUnlockTokenStore,
  replaceRoute: (path) => replaceAppRoute(documentRouter, path),
  connection: apiClient.connection,
};
