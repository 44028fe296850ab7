// The one seam through which screens reach the service, the token stores and the
// router. The page entry hands in the real ones; tests hand in fakes.
import { createContext, useContext, type ReactNode } from 'react';
import type { ConnectionMonitor } from '../client/connection';
import type { RavelbloomClient } from '../client/RavelbloomClient';
import type { TokenStore, UnlockTokenStore } from '../client/types';

export interface Services {
  client: RavelbloomClient;
  tokenStore: TokenStore;
  unlockTokenStore: UnlockTokenStore;
  /** Replaces the current route (a full document load inside the host). */
  replaceRoute(path: string): void;
  /** Whether the client's requests get answers; without it no connection state is shown. */
  connection?: ConnectionMonitor;
}

const ServicesContext = createContext<Services | null>(null);

export function ServicesProvider({ services, children }: { services: Services; children: ReactNode }) {
  return <ServicesContext.Provider value={services}>{children}</ServicesContext.Provider>;
}

export function useServices(): Services {
  const services = useContext(ServicesContext);
  if (!services) throw new Error('Services are not provided; wrap the page in Providers.');
  return services;
}

/** The service client of this document. */
export function useClient(): RavelbloomClient {
  return useServices().client;
}
