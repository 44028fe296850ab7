import { StrictMode, type ReactNode } from 'react';
import { createRoot } from 'react-dom/client';
import { timeoutManager } from '@tanstack/react-query';
import { sharedTickTimeoutProvider } from '../shell/sharedTick';
import { Providers } from './Providers';
import { defaultServices } from './defaultServices';
import '../shell/theme.css';
import '../shell/shell.css';

const THEME_COLORS: ReadonlyArray<[scheme: 'light' | 'dark', color: string]> = [
  ['light', '#f4f8f2'],
  ['dark', '#050b10'],
];

/** Declares the window colour of each colour scheme, unless the document already does. */
function declareThemeColors(): void {
  if (document.head.querySelector('meta[name="theme-color"]')) return;
  for (const [scheme, color] of THEME_COLORS) {
    const meta = document.createElement('meta');
    meta.name = 'theme-color';
    meta.media = `(prefers-color-scheme: ${scheme})`;
    meta.content = color;
    document.head.append(meta);
  }
}

/** Mounts one document's page, wrapped in the UI root, into its #root element. */
export function mountPage(page: ReactNode): void {
  const container = document.getElementById('root');
  if (!container) throw new Error('The document has no #root element.');
  document.documentElement.lang = 'en';
  declareThemeColors();
  // Before the query cache exists: its refetch intervals run on the document's shared tick.
  timeoutManager.setTimeoutProvider(sharedTickTimeoutProvider());
  createRoot(container).render(
    <StrictMode>
      <Providers services={defaultServices}>{page}</Providers>
    </StrictMode>,
  );
}
