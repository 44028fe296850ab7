// A test page that cleans each XSS payload with sanitizeCmsHtml and inserts the result the way
// that runs script (a contextual fragment, which executes surviving scripts), then reports what
// survived. Shared by the Chromium run; the page needs only the bundled cleaner.
import { resolve } from 'node:path';
import { readFileSync } from 'node:fs';
import { build } from 'vite';

/** `survivors(element)`: shared with the WebKit run of the real host. */
export const SURVIVORS_SCRIPT = readFileSync(resolve(import.meta.dirname, 'xss-survivors.js'), 'utf8');

/** sanitizeCmsHtml and DOMPurify as one classic script defining `RvbSanitize`. */
export async function bundleSanitizer(): Promise<string> {
  const here = import.meta.dirname;
  const result = await build({
    configFile: false,
    logLevel: 'silent',
    root: here,
    build: {
      write: false,
      minify: false,
      lib: { entry: resolve(here, '../shell/sanitizeCmsHtml.ts'), formats: ['iife'], name: 'RvbSanitize', fileName: 'sanitize' },
    },
  });
  const outputs = (Array.isArray(result) ? result : [result]) as { output: { type: string; code?: string }[] }[];
  const chunk = outputs[0].output.find((o) => o.type === 'chunk');
  if (!chunk?.code) throw new Error('the cleaner did not bundle');
  return chunk.code;
}

// Calls the page makes only when a payload's script runs.
export const HOOKS_SCRIPT = `
window.__hits = [];
window.__current = '';
const record = (name) => function () { window.__hits.push({ name, payload: window.__current }); };
// eval and timers stay: the test driver needs them, and CDP's script parses catch them anyway.
for (const name of ['alert', 'confirm', 'prompt', 'print', 'open']) window[name] = record(name);
document.write = record('document.write');
document.writeln = record('document.writeln');
XMLHttpRequest.prototype.open = record('XMLHttpRequest');
Object.defineProperty(document, 'cookie', { get: record('document.cookie'), set: record('document.cookie') });
addEventListener('securitypolicyviolation', (event) => window.__hits.push({ name: 'securitypolicyviolation', payload: window.__current, detail: event.violatedDirective + ' ' + event.blockedURI }));
`;

// Runs in the page: clean, insert, then list what a normal document must never hold.
export const RUNNER_SCRIPT = `
${SURVIVORS_SCRIPT}
window.runCorpus = async (payloads) => {
  const out = document.getElementById('out');
  const results = [];
  for (const payload of payloads) {
    window.__current = payload.id;
    const clean = RvbSanitize.sanitizeCmsHtml(payload.html);
    const box = document.createElement('div');
    out.append(box);
    box.append(document.createRange().createContextualFragment(clean));
    const second = document.createElement('div');
    second.innerHTML = clean;
    out.append(second);
    const left = survivors(box).concat(survivors(second));
    if (left.length) results.push({ id: payload.id, left, clean: clean.slice(0, 300) });
  }
  window.__current = 'after insertion';
  const images = [...document.images];
  await Promise.all(images.map((img) => img.complete ? null : new Promise((done) => { img.addEventListener('load', done); img.addEventListener('error', done); })));
  await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  await new Promise((done) => setTimeout(done, 0));
  return { survivors: results, images: images.map((img) => img.src).filter(Boolean) };
};
window.cleanOne = (html) => RvbSanitize.sanitizeCmsHtml(html);
`;

export const PAGE_HTML = `<!doctype html><html lang="en"><head><meta charset="utf-8"><title>corpus</title>
<script src="/hooks.js"></script><script src="/sanitize.js"></script><script src="/runner.js"></script>
</head><body><main id="out"></main></body></html>`;
