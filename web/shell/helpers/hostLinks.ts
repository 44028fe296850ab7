// Links handed to the desktop's default handler through the host.
import { HostOperation, invokeHost } from '../../client/hostBridge';

/** Opens a URL outside the window, in the system's default handler. */
export async function openUrlInHost(url: string): Promise<void> {
  await invokeHost(HostOperation.openUrl, { url });
}
