// Inside the desktop host there is no second window: a link that would open one of the UI's
// own documents in a new one shows that document in a dialog over the page instead, so what
// the user was doing there (a half-filled form) stays as it was. A browser opens its new tab.
import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { isHostMode } from '../../client/hostBridge';
import { uiDocumentOfPath, type UiDocument } from '../uiDocuments';

export interface DocumentLink {
  document: UiDocument;
  anchor: HTMLAnchorElement;
}

/**
 * The UI document a click asks for in a new window: a primary click on a link of the page's
 * own origin to a document route, with target "_blank" or Ctrl or Shift held (as the host's
 * own link rule reads a new-window click); null for anything else.
 */
export function documentLinkForClick(event: MouseEvent, location: Location): DocumentLink | null {
  if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return null;
  const start = event.target instanceof Element ? event.target : null;
  const anchor = start?.closest('a[href]');
  if (!(anchor instanceof HTMLAnchorElement) || anchor.hasAttribute('download')) return null;
  if (anchor.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return null;
  let url: URL;
  try {
    url = new URL(anchor.getAttribute('href') ?? '', location.href);
  } catch {
    return null;
  }
  // Scheme and host, not `origin`: a custom scheme's origin reads "null" for every URL of it.
  if (url.protocol !== location.protocol || url.host !== location.host) return null;
  const document = uiDocumentOfPath(url.pathname);
  return document ? { document, anchor } : null;
}

export type DocumentDialogRenderer = (document: UiDocument, onClose: () => void) => ReactNode;

/** Shows the document of a new-window link in a dialog (host only); focus goes back to the link after. */
export function DocumentLinkDialogs({ renderDialog }: { renderDialog: DocumentDialogRenderer }) {
  const [open, setOpen] = useState<UiDocument | null>(null);
  const openRef = useRef<UiDocument | null>(null);
  const returnTo = useRef<HTMLElement | null>(null);

  useEffect(() => {
    if (!isHostMode()) return undefined;
    const onClick = (event: MouseEvent) => {
      const link = documentLinkForClick(event, window.location);
      if (!link) return;
      event.preventDefault();
      // A document link inside the dialog replaces its document; focus still goes back to the first link.
      if (openRef.current === null) returnTo.current = link.anchor;
      openRef.current = link.document;
      setOpen(link.document);
    };
    document.addEventListener('click', onClick);
    return () => document.removeEventListener('click', onClick);
  }, []);

  useEffect(() => {
    if (open !== null) return;
    const target = returnTo.current;
    returnTo.current = null;
    if (target?.isConnected) target.focus();
  }, [open]);

  const close = useCallback(() => {
    openRef.current = null;
    setOpen(null);
  }, []);
  return open ? renderDialog(open, close) : null;
}
