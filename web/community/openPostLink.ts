// Opens a post's web address outside the UI: inside the desktop host through the host's URL opener
// (the system's default handler), in a browser as a new window without opener or referrer.
import { HostOperation, invokeHost, isHostMode } from '../client/hostBridge';

export type LinkOpener = (url: string) => Promise<void>;

/** Only web addresses are opened, so a "javascript:" or "data:" value from the service never runs. */
export function isWebAddress(value: string): boolean {
  try {
    const { protocol } = new URL(value);
    return protocol === 'https:' || protocol === 'http:';
  } catch {
    return false;
  }
}

export const openPostLink: LinkOpener = async (url) => {
  if (!isWebAddress(url)) throw new Error('The update action could not be opened.');
  if (isHostMode()) {
    await invokeHost(HostOperation.openUrl, { url });
    return;
  }
  window.open(url, '_blank', 'noopener,noreferrer');
};
