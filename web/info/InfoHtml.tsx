import { useMemo } from 'react';
import { sanitizeCmsHtml } from '../shell/sanitizeCmsHtml';

/** Service HTML, cleaned, in the container styled for legal text. */
export function InfoHtml({ html }: { html: string }) {
  const clean = useMemo(() => sanitizeCmsHtml(html), [html]);
  return <div className="legal-content" dangerouslySetInnerHTML={{ __html: clean }} />;
}
