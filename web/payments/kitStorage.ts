// Where the wallet kit keeps its connection: in cookies, as a web page does. The desktop host
// serves the UI from its own scheme, and WebKit gives cookies only to documents of network
// schemes (a cookie written there is dropped without an error), so there the same entries go
// to local storage, which the host keeps across restarts like cookies.
import { cookieStorage } from 'wagmi';

export interface KitStorageBackend {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
}

const PROBE = 'ravelbloom-cookie-probe';

/** Whether a cookie written by the page can be read back (then removed again). */
export function documentKeepsCookies(doc: Pick<Document, 'cookie'>): boolean {
  try {
    doc.cookie = `${PROBE}=1;path=/;samesite=Lax`;
    const kept = doc.cookie.split(/;\s*/).includes(`${PROBE}=1`);
    doc.cookie = `${PROBE}=;max-age=-1;path=/`;
    return kept;
  } catch {
    return false;
  }
}

export function walletKitStorageBackend(
  doc: Pick<Document, 'cookie'> | undefined = globalThis.document,
  local: KitStorageBackend | undefined = globalThis.localStorage,
): KitStorageBackend {
  if (!doc || !local || documentKeepsCookies(doc)) return cookieStorage;
  return local;
}
