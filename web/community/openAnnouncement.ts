// The post the feed opens when it is next shown, kept in local storage so that it survives the
// tab switch (and, inside the desktop host, a document load).
export const OPEN_ANNOUNCEMENT_KEY = 'ravelbloom-web-open-announcement-id';

export function storeAnnouncementToOpen(id: string): void {
  try {
    localStorage.setItem(OPEN_ANNOUNCEMENT_KEY, id);
  } catch {
    // Storage refused (private mode, quota): the feed simply opens without the post.
  }
}

export function readAnnouncementToOpen(): string | null {
  try {
    return localStorage.getItem(OPEN_ANNOUNCEMENT_KEY) || null;
  } catch {
    return null;
  }
}

export function forgetAnnouncementToOpen(): void {
  try {
    localStorage.removeItem(OPEN_ANNOUNCEMENT_KEY);
  } catch {
    // Nothing stored that could be removed.
  }
}
