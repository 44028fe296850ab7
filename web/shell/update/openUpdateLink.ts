import { HostOperation, invokeHost } from '../../client/hostBridge';

export const HTTPS_REQUIRED = 'Update link must be an HTTPS URL.';
const OPEN_FAILED = 'Could not open the Windows update link.';

/** Host errors arrive as plain strings; thrown errors carry a message. */
function messageOf(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return '';
}

type Opener = (url: string) => Promise<unknown>;

const hostOpener: Opener = (url) => invokeHost(HostOperation.openUrl, { url });

/**
 * Opens the published update link in the system browser, HTTPS only, so a
 * tampered content entry cannot send the user to a plain-text download.
 * Resolves with the error text to show, or null when the link was opened.
 */
export async function openUpdateLink(updateUrl: string, open: Opener = hostOpener): Promise<string | null> {
  let url: URL;
  try {
    url = new URL(updateUrl);
  } catch (error) {
    return messageOf(error) || 'Invalid URL';
  }
  if (url.protocol !== 'https:') return HTTPS_REQUIRED;
  try {
    await open(url.toString());
  } catch (error) {
    return messageOf(error) || OPEN_FAILED;
  }
  return null;
}
