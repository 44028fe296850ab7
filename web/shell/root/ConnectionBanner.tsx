// The shell's connection state: a strip while the service can't be reached, a
// probe that finds out when it can again, and a refetch of the queries that
// failed meanwhile, so every screen recovers by itself without a reload.
import { useEffect, useRef, useSyncExternalStore } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import type { ConnectionMonitor, ConnectionState } from '../../client/connection';
import type { RavelbloomClient } from '../../client/RavelbloomClient';
import { useServices } from '../services';
import { retryDelayMs } from '../retryDelay';
import { isDocumentHidden } from './documentState';
import { useTopInset } from './topInset';

export const CONNECTION_LOST_TEXT = "Ravelbloom can't be reached. Check your connection; we'll keep trying.";

const alwaysOnline = () => 'online' as const;
const noSubscription = () => () => undefined;

function useConnectionState(connection: ConnectionMonitor | undefined): ConnectionState {
  return useSyncExternalStore(connection?.subscribe ?? noSubscription, connection?.getState ?? alwaysOnline);
}

/**
 * While in doubt, asks the service at once; while unreachable, again after 2, 4, 8… s up to a
 * minute, and at once when the window is focused or shown or the browser reports a network.
 * The client tells the monitor the outcome; the probe's own answer is not needed.
 */
function useProbe(connection: ConnectionMonitor | undefined, client: Pick<RavelbloomClient, 'maintenanceStatus'>, state: ConnectionState) {
  const attempt = useRef(0);
  useEffect(() => {
    if (!connection || state === 'online') {
      attempt.current = 0;
      return;
    }
    let timer: ReturnType<typeof setTimeout> | undefined;
    let running = false;
    let stopped = false;
    const probe = async () => {
      if (running || stopped || isDocumentHidden()) return;
      running = true;
      clearTimeout(timer);
      await client.maintenanceStatus().catch(() => undefined);
      running = false;
      if (stopped || connection.getState() === 'online') return;
      timer = setTimeout(() => void probe(), retryDelayMs(attempt.current));
      attempt.current += 1;
    };
    const now = () => void probe();
    if (state === 'doubtful') now();
    else timer = setTimeout(now, retryDelayMs(attempt.current++));
    window.addEventListener('focus', now);
    window.addEventListener('online', now);
    document.addEventListener('visibilitychange', now);
    return () => {
      stopped = true;
      clearTimeout(timer);
      window.removeEventListener('focus', now);
      window.removeEventListener('online', now);
      document.removeEventListener('visibilitychange', now);
    };
  }, [connection, client, state]);
}

/** Back from a doubt or an outage: the queries on screen that failed meanwhile are read again. */
function useRecovery(connection: ConnectionMonitor | undefined) {
  const queryClient = useQueryClient();
  useEffect(() => {
    if (!connection) return;
    let last = connection.getState();
    return connection.subscribe(() => {
      const next = connection.getState();
      if (next === 'online' && last !== 'online') {
        void queryClient
          .refetchQueries({ type: 'active', predicate: (query) => query.state.status === 'error' })
          .catch(() => undefined);
      }
      last = next;
    });
  }, [connection, queryClient]);
}

export function ConnectionBanner() {
  const { connection, client } = useServices();
  const state = useConnectionState(connection);
  const strip = useRef<HTMLDivElement>(null);
  useProbe(connection, client, state);
  useRecovery(connection);
  useTopInset(strip, state === 'unreachable');
  if (state !== 'unreachable') return null;
  return (
    <div ref={strip} className="connection-banner" role="status">
      {CONNECTION_LOST_TEXT}
    </div>
  );
}
