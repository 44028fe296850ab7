// A test page that cleans each XSS payload with sanitizeCmsHtml and inserts the result the way
// that runs script (a contextual fragment, which executes surviving scripts), then reports what
// survived. Shared by the Chromium run; the page needs only the bundled cleaner.
import { resolve } from 'node:path';
import { build } from 'vite';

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
const DOCUMENT_TAGS = new Set(['h1','h2','h3','h4','h5','h6','p','br','hr','div','span','section','article','header','footer','ul','ol','li','dl','dt','dd','blockquote','pre','code','a','img','figure','figcaption','strong','b','em','i','u','s','small','sub','sup','mark','abbr','table','caption','thead','tbody','tfoot','tr','th','td']);
const URL_ATTRS = new Set(['href', 'src']);
const SAFE_URL = /^(?:https?:|mailto:|tel:|[^a-z]|[a-z+.-]+(?:[^a-z+.\\-:]|$))/i;
const RASTER_DATA = /^data:image\\/(?:png|gif|jpe?g|webp|avif|bmp);base64,/i;
function survivors(box) {
  const found = [];
  for (const el of box.querySelectorAll('*')) {
    const tag = el.localName;
    if (!DOCUMENT_TAGS.has(tag) || el.namespaceURI !== 'http://www.w3.org/1999/xhtml') found.push('<' + tag + '>');
    for (const attr of el.attributes) {
      const name = attr.name.toLowerCase();
      const value = attr.value.replace(/[\\u0000-\\u0020\\u007f-\\u00a0\\u1680\\u180e\\u2000-\\u2029\\u205f\\u3000\\ufeff]/g, '');
      // A browser cannot drop "is" once parsed; emptied it upgrades nothing.
      if (name === 'is' && value === '') continue;
      if (name.startsWith('on') || ['style', 'srcset', 'formaction', 'action', 'background', 'poster', 'data', 'xlink:href', 'ping', 'id', 'name', 'is'].includes(name)) found.push(tag + '[' + name + ']');
      else if (URL_ATTRS.has(name) && value !== '' && !SAFE_URL.test(value) && !(tag === 'img' && name === 'src' && RASTER_DATA.test(value))) found.push(tag + '[' + name + '=' + attr.value.slice(0, 40) + ']');
      else if (tag === 'a' && name === 'target' && el.getAttribute('rel') !== 'noopener noreferrer') found.push('a[target] without rel');
    }
  }
  return found;
}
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
