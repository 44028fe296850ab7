// The desktop host faked at the bridge seam. The test lists the operations it
// expects; any other operation fails loudly instead of answering undefined.
import { vi } from 'vitest';
import type { HostOperationName } from '../client/hostBridge';

export type HostHandler = (args: Record<string, unknown>) => unknown;
export type HostHandlers = Partial<Record<HostOperationName, HostHandler>>;

/** Installs a bridge (and, unless told otherwise, the host marker) answering with the handlers. */
export function installFakeHost(handlers: HostHandlers = {}, options: { marker?: boolean } = {}) {
  const invoke = vi.fn(async (operation: string, args: Record<string, unknown>) => {
    const handler = handlers[operation as HostOperationName];
    if (!handler) throw new Error(`unexpected host operation: ${operation}`);
    return handler(args);
  });
  window.__RAVELBLOOM_BRIDGE__ = { invoke };
  if (options.marker ?? true) window.__RAVELBLOOM_HOST__ = true;
  return invoke;
}

/** Back to a plain browser. */
export function removeFakeHost(): void {
  delete window.__RAVELBLOOM_BRIDGE__;
  delete window.__RAVELBLOOM_HOST__;
}
