// The main document's first paint. The card the shell shows while it restores
// the session is written into index.html when the UI is built, so the window
// shows it as soon as the document is parsed instead of once the scripts have
// loaded and run. React's first render replaces it with the same card. The
// logo matters: WebKit holds back the first paint until a page shows some
// image area or a few hundred characters, or has finished loading.
import shellTexts from '../texts/screens/shell.json' with { type: 'json' };

const escapeHtml = (text: string) =>
  text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

/** The restoring card's markup with its default texts. */
export function bootSplashMarkup(): string {
  const title = escapeHtml(shellTexts['web.shell.loading']);
  const text = escapeHtml(shellTexts['web.shell.please_wait']);
  return (
    '<main class="shell-center"><div class="card shell-center__card" role="status">' +
    '<img class="shell-center__logo" src="/logo.png" width="48" height="48" alt=""/>' +
    `<h1 class="shell-center__title">${title}</h1><p class="muted-text">${text}</p></div></main>`
  );
}

/** index.html with the card inside its empty #root; fails when there is no such element. */
export function withBootSplash(html: string): string {
  const emptyRoot = '<div id="root"></div>';
  if (!html.includes(emptyRoot)) throw new Error('index.html has no empty <div id="root"></div> for the first paint');
  return html.replace(emptyRoot, `<div id="root">${bootSplashMarkup()}</div>`);
}
