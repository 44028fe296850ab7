// The three XSS corpora kept with the project's shared test data, as one list of attack inputs.
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export interface XssPayload {
  /** Corpus and position, e.g. "h5sc#12". */
  id: string;
  html: string;
}

const here = dirname(fileURLToPath(import.meta.url));

/** shared/testdata lies beside the repository (or beside one of its parent folders for a worktree). */
export function findTestData(): string | null {
  if (process.env.RVB_TESTDATA) return process.env.RVB_TESTDATA;
  let dir = resolve(here, '../..');
  for (;;) {
    const candidate = join(dir, '..', 'shared', 'testdata');
    if (existsSync(join(candidate, 'xss-dompurify-fixtures'))) return resolve(candidate);
    const parent = dirname(dir);
    if (parent === dir) return null;
    dir = parent;
  }
}

const readJson = (path: string) => JSON.parse(readFileSync(path, 'utf8'));

export function loadXssCorpora(testdata: string): XssPayload[] {
  const dompurify: { payload: string }[] = readJson(join(testdata, 'xss-dompurify-fixtures/expect.json'));
  const h5sc: { id: number | string; payload: string; attachment?: { raw?: string } }[] = readJson(join(testdata, 'xss-h5sc-html5sec/h5sc-vectors.json'));
  const owasp: { payload: string; payload_nbsp_to_space?: string }[] = readJson(join(testdata, 'xss-owasp-filter-evasion/owasp-xss-filter-evasion.json'));
  const payloads: XssPayload[] = [];
  dompurify.forEach((c, i) => payloads.push({ id: `dompurify#${i}`, html: c.payload }));
  for (const v of h5sc) {
    payloads.push({ id: `h5sc#${v.id}`, html: v.payload });
    if (v.attachment?.raw) payloads.push({ id: `h5sc#${v.id}/attachment`, html: v.attachment.raw });
  }
  owasp.forEach((c, i) => {
    payloads.push({ id: `owasp#${i}`, html: c.payload });
    if (c.payload_nbsp_to_space) payloads.push({ id: `owasp#${i}/spaces`, html: c.payload_nbsp_to_space });
  });
  return payloads;
}

/** A document with headings, paragraphs, lists, links and images that must come through whole. */
export const NORMAL_DOCUMENT =
  '<h1>Terms of Service</h1><p>By using Ravelbloom you agree.</p><h2>Accounts</h2>' +
  '<ul><li>One account per person.</li><li>Keep your password safe.</li></ul><ol><li>First</li><li>Second</li></ol>' +
  '<p>Read the <a href="https://ravelbloom.example/privacy" target="_blank">privacy policy</a>.</p>' +
  '<p><img src="/corpus-ok.png" alt="Ravelbloom logo"></p>';
