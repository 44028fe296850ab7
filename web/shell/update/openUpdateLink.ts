import { failureText } from '../errors/failureText';
import { openUrlInHost } from '../helpers/hostLinks';

export const HTTPS_REQUIRED = 'Update link must be an HTTPS URL.';
const OPEN_FAILED = 'Could not open the Windows update link.';

type Opener = (url: string) => Promise<unknown>;

const hostOpener: Opener = openUrlInHost;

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
    return failureText(error, { fallback: 'Invalid URL', anyMessage: true });
  }
  if (url.protocol !== 'https:') return HTTPS_REQUIRED;
  try {
    await open(url.toString());
  } catch (error) {
    return failureText(error, { fallback: OPEN_FAILED, anyMessage: true });
  }
  return null;
}
