import { apiClient } from '../client/apiClient';
import { appUnlockTokenStore } from '../client/tokenStores';
import type { SettingsClient } from './settingsClient';

export function useSettingsClient(): SettingsClient {
  return apiClient as unknown as SettingsClient;
}

export function useUnlockTokenStore(): { clearUnlockToken(): Promise<void> | void } {
  return appUnlockTokenStore;
}
