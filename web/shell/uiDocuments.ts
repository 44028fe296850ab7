// The UI's own information documents: each is a route of its own (/help, /about, /terms,
// /privacy) and a tab of the main shell.
export const UI_DOCUMENTS = ['help', 'about', 'terms', 'privacy'] as const;
export type UiDocument = (typeof UI_DOCUMENTS)[number];

/** The document a route path names, or null. */
export function uiDocumentOfPath(pathname: string): UiDocument | null {
  const name = pathname.startsWith('/') ? pathname.slice(1) : pathname;
  return (UI_DOCUMENTS as readonly string[]).includes(name) ? (name as UiDocument) : null;
}
