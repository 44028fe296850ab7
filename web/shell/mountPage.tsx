import { StrictMode, type ReactNode } from 'react';
import { createRoot } from 'react-dom/client';
import { Providers } from './Providers';
import { defaultShellServices } from './defaultServices';
import './theme.css';
import './shell.css';

/** Mounts one document's page, wrapped in the UI root, into its #root element. */
export function mountPage(page: ReactNode): void {
  const container = document.getElementById('root');
  if (!container) throw new Error('The document has no #root element.');
  document.documentElement.lang = 'en';
  createRoot(container).render(
    <StrictMode>
      <Providers services={defaultShellServices}>{page}</Providers>
    </StrictMode>,
  );
}
