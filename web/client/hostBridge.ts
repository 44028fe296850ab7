// The host's request channel as the UI sees it. Inside the desktop host a bridge
// object and a boolean marker are injected into every document before its first
// script; a plain browser has neither.

/** Names of the host operations the UI calls (lower snake case). */
export const HostOperation = {
  getOrCreateVaultPassword: 'get_or_create_stronghold_password',
  appVersion: 'app_version',
  resolveDirectory: 'path_resolve_directory',
  joinPaths: 'path_join',
  openUrl: 'opener_open_url',
  vaultOpen: 'vault_open',
  vaultCreateClient: 'vault_create_client',
  vaultLoadClient: 'vault_load_client',
  vaultGetRecord: 'vault_get_store_record',
  vaultSaveRecord: 'vault_save_store_record',
  vaultRemoveRecord: 'vault_remove_store_record',
  vaultSave: 'vault_save',
} as const;

export type HostOperationName = (typeof HostOperation)[keyof typeof HostOperation];

/** The folder enumeration value of the application-data folder. */
export const APP_DATA_DIRECTORY = 14;

export interface HostBridge {
  invoke(operation: string, args: Record<string, unknown>): Promise<unknown>;
}

declare global {
  interface Window {
    __RAVELBLOOM_BRIDGE__?: HostBridge;
    __RAVELBLOOM_HOST__?: boolean;
  }
}

function bridge(): HostBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.__RAVELBLOOM_BRIDGE__;
}

/** True inside the desktop host (the bridge or its marker is present). */
export function isHostMode(): boolean {
  if (typeof window === 'undefined') return false;
  return window.__RAVELBLOOM_HOST__ === true || bridge() !== undefined;
}

/** Sends one host request; rejects with the host's error text. */
export async function invokeHost<T>(operation: HostOperationName, args: Record<string, unknown> = {}): Promise<T> {
  const b = bridge();
  if (!b) throw new Error('The desktop host is not available.');
  return (await b.invoke(operation, args)) as T;
}
