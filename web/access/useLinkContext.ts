import { useEffect, useState } from 'react';
import { readLinkContext } from './linkToken';

export interface LinkContext {
  /** null until the page has read its address. */
  token: string | null;
  mobile: boolean;
}

/** The link token and device kind, read once when the page opens. */
export function useLinkContext(): LinkContext {
  const [context, setContext] = useState<LinkContext>({ token: null, mobile: false });
  useEffect(() => setContext(readLinkContext()), []);
  return context;
}
