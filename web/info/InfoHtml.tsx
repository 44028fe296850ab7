import { useMemo } from 'react';
import { sanitizeCmsHtml } from '../shell/sanitizeCmsHtml';

/**
 * Service HTML, cleaned, in the container styled for legal text. Focusable with a name, so a
 * keyboard user can reach a long document that has no link and scroll it with the arrow keys.
 */
export function InfoHtml({ html, label }: { html: string; label: string }) {
  const clean = useMemo(() => sanitizeCmsHtml(html), [html]);
  return <div className="legal-content" role="region" aria-label={label} tabIndex={0} dangerouslySetInnerHTML={{ __html: clean }} />;
}
