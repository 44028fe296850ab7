// The service calls, token stores and route change the shell needs, gathered in
// one context so that tests and the page entry can hand them in at one seam.
import { createContext, useContext, type ReactNode } from 'react';

export interface CmsEntry {
  key: string;
  content: string;
  title?: string;
}

export interface ShellClient {
  me(): Promise<unknown>;
  dashboard(): Promise<unknown>;
  notifications(query: { readStatus?: string; page?: number; pageSize?: number }): Promise<unknown>;
  preferences(): Promise<unknown>;
  maintenanceStatus(): Promise<unknown>;
  publicCmsEntries(query: { locale?: string; keys?: string[] }): Promise<unknown>;
  logout(): Promise<unknown>;
  refreshSession(): Promise<unknown>;
}

export interface ShellTokenStore {
  getAccessToken(): Promise<string | null | undefined>;
  clearTokens(): Promise<void>;
}

export interface ShellUnlockTokenStore {
  clearUnlockToken(): Promise<void> | void;
}

export interface ShellServices {
  client: ShellClient;
  tokenStore: ShellTokenStore;
  unlockTokenStore: ShellUnlockTokenStore;
  /** Replaces the current route (a full document load inside the host). */
  replaceRoute(path: string): void;
}

const ShellServicesContext = createContext<ShellServices | null>(null);

export function ShellServicesProvider({ services, children }: { services: ShellServices; children: ReactNode }) {
  return <ShellServicesContext.Provider value={services}>{children}</ShellServicesContext.Provider>;
}

export function useShellServices(): ShellServices {
  const services = useContext(ShellServicesContext);
  if (!services) throw new Error('Shell services are not provided; wrap the page in Providers.');
  return services;
}
