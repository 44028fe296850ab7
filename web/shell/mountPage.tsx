import { StrictMode, type ReactNode } from 'react';
import { createRoot } from 'react-dom/client';
import './theme.css';

/** Mounts one document's page into its #root element. */
export function mountPage(page: ReactNode): void {
  const container = document.getElementById('root');
  if (!container) throw new Error('The document has no #root element.');
  createRoot(container).render(<StrictMode>{page}</StrictMode>);
}
