// Opens a task's link outside the UI: in a browser a new window without opener or referrer,
// inside the desktop host the system's default handler through the host's URL opener.
import { isHostMode } from '../client/hostBridge';
import { openUrlInHost } from '../shell';

export type LinkOpener = (url: string) => Promise<void>;

/** Only web links are opened: a service-provided "javascript:" or "data:" link must never run. */
export function isOpenableLink(linkUrl: string): boolean {
  try {
    const { protocol } = new URL(linkUrl);
    return protocol === 'https:' || protocol === 'http:';
  } catch {
    return false;
  }
}

export const openTaskLink: LinkOpener = async (url) => {
  if (isHostMode()) {
    await openUrlInHost(url);
    return;
  }
  window.open(url, '_blank', 'noopener,noreferrer');
};
