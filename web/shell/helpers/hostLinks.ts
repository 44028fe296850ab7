// Links handed to the desktop's default handler through the host.
import { HostOperation, invokeHost } from '../../client/hostBridge';

/** Host errors arrive as plain strings; thrown errors carry a message. */
export function hostErrorText(error: unknown): string {
  if (typeof error === 'string') return error;
  return error instanceof Error ? error.message : '';
}

/** Opens a URL outside the window, in the system's default handler. */
export async function openUrlInHost(url: string): Promise<void> {
  await invokeHost(HostOperation.openUrl, { url });
}
