// The UI's HTML documents, one per route, all written from one template when
// the UI is built. Only what differs per document is listed here; the host's
// embed step hashes the inline scripts of what this produces.
import type { Plugin } from 'vite';
import { resolve } from 'node:path';
import { builtInTitle, LOADING_TEXT, type InfoDocument } from './info/infoDocuments.ts';

/** What the template needs of the build settings. */
export interface DocumentSettings {
  styleNoncePlaceholder: string;
  publicWebsite?: string;
}

export interface DocumentPage {
  /** File name without ".html"; also the rollup input name. */
  name: string;
  /** Entry module in the pages folder. */
  entry: string;
  /** Markup inside the empty #root, painted before the scripts run. */
  root?: string | ((settings: DocumentSettings) => string);
  /** Extra elements at the end of <head>. */
  head?: (settings: DocumentSettings) => string;
}

// Applies the stored theme before the first paint, so a light-theme user never sees a dark flash.
const THEME_BOOTSTRAP =
  '(function(){var r=document.documentElement,t="dark";try{var s=window.localStorage.getItem("theme");' +
  'if(s==="light"||s==="dark")t=s}catch(e){}r.classList.remove("light","dark");r.classList.add(t);' +
  'r.style.colorScheme=t})();';

// Sign-in checks the stored session first; the card it shows meanwhile is painted at once.
const SIGN_IN_LOADING_CARD =
  '<div class="auth-page auth-page-loading"><main class="auth-card-area">' +
  '<section class="auth-card auth-loading" role="status"><strong>Loading</strong>' +
  '<span>Checking your session...</span></section></main></div>';

const escapeHtml = (text: string) =>
  text.replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]!);

// The information pages arrive with their frame, built-in title and loading line in place;
// the page's script then renders the same frame.
const infoPageRoot = (document: InfoDocument) => (settings: DocumentSettings) =>
  '<main class="info-page"><article class="card info-page__card">' +
  `<a class="info-page__back" href="${escapeHtml(settings.publicWebsite ?? '/')}">← Back to Ravelbloom</a>` +
  `<h1 class="info-page__title">${escapeHtml(builtInTitle(document, 'page'))}</h1>` +
  `<p class="info-page__loading" role="status">${escapeHtml(LOADING_TEXT[document])}</p></article></main>`;

const notFoundHead: DocumentPage['head'] = ({ styleNoncePlaceholder }) =>
  `<style nonce="${styleNoncePlaceholder}">.not-found-code{font-variant-numeric:tabular-nums;letter-spacing:0.08em}</style>`;

export const DOCUMENT_PAGES: readonly DocumentPage[] = [
  { name: 'index', entry: 'index.tsx' },
  { name: 'login', entry: 'login.tsx', root: SIGN_IN_LOADING_CARD },
  { name: 'register', entry: 'register.tsx' },
  { name: 'verify-email', entry: 'verify-email.tsx' },
  { name: 'resend-verification', entry: 'resend-verification.tsx' },
  { name: 'forgot-password', entry: 'forgot-password.tsx' },
  { name: 'reset-password', entry: 'reset-password.tsx' },
  { name: 'updates', entry: 'updates.tsx' },
  { name: 'help', entry: 'help.tsx', root: infoPageRoot('help') },
  { name: 'about', entry: 'about.tsx', root: infoPageRoot('about') },
  { name: 'terms', entry: 'terms.tsx', root: infoPageRoot('terms') },
  { name: 'privacy', entry: 'privacy.tsx', root: infoPageRoot('privacy') },
  // The router's two names for the not-found page are the same document.
  { name: '404', entry: 'not-found.tsx', head: notFoundHead },
  { name: '_not-found', entry: 'not-found.tsx', head: notFoundHead },
];

/** One document's HTML source, before Vite bundles its entry. */
export function renderDocument(page: DocumentPage, settings: DocumentSettings): string {
  const root = typeof page.root === 'function' ? page.root(settings) : (page.root ?? '');
  const head = page.head ? `\n    ${page.head(settings)}` : '';
  return `<!doctype html>
<html lang="en" class="dark">
  <head>
    <meta charset="utf-8" />
    <meta name="viewport" content="width=device-width, initial-scale=1" />
    <title>Ravelbloom - Tap to Earn Rewards</title>
    <link rel="icon" type="image/png" href="/favicon.png" />
    <script>${THEME_BOOTSTRAP}</script>${head}
  </head>
  <body>
    <div id="root">${root}</div>
    <script type="module" src="./${page.entry}"></script>
  </body>
</html>
`;
}

/**
 * Serves the documents as if they were files of the pages folder, so Vite's HTML
 * handling (entry bundling, output names) treats them like hand-written pages.
 */
export function generatedDocuments(pagesDir: string, settings: DocumentSettings): {
  input: Record<string, string>;
  plugin: Plugin;
} {
  const byPath = new Map(DOCUMENT_PAGES.map((page) => [resolve(pagesDir, `${page.name}.html`), page]));
  const input = Object.fromEntries(DOCUMENT_PAGES.map((page) => [page.name, resolve(pagesDir, `${page.name}.html`)]));
  const plugin: Plugin = {
    name: 'rvb-generated-documents',
    enforce: 'pre',
    resolveId(id) {
      return byPath.has(id) ? id : null;
    },
    load(id) {
      const page = byPath.get(id);
      return page ? renderDocument(page, settings) : null;
    },
  };
  return { input, plugin };
}
