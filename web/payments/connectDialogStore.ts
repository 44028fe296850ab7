// The kit's "connect dialog" operation: any screen may ask for it, the wallet
// provider shows it. Kept outside React so the request needs no context.
import { useSyncExternalStore } from 'react';

export interface ConnectDialogRequest {
  view: 'Connect';
  namespace: 'eip155';
}

let openRequest: ConnectDialogRequest | null = null;
const listeners = new Set<() => void>();

function publish(next: ConnectDialogRequest | null) {
  openRequest = next;
  for (const listener of listeners) listener();
}

/** Opens the connect dialog; resolves once it is asked to show. */
export async function openConnectDialog(request: ConnectDialogRequest = { view: 'Connect', namespace: 'eip155' }): Promise<void> {
  publish(request);
}

export function closeConnectDialog(): void {
  publish(null);
}

function subscribe(listener: () => void) {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useConnectDialogRequest(): ConnectDialogRequest | null {
  return useSyncExternalStore(subscribe, () => openRequest, () => null);
}
