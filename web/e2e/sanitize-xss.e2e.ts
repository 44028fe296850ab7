// sanitizeCmsHtml against every payload of the three XSS corpora in Chromium: after cleaning and
// insertion nothing runs script (CDP's script-parse events and hooked globals), nothing requests
// more than the kept images, and nothing dangerous is left in the DOM; a normal document survives.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import { launchBrowser } from './harness';
import { findTestData, loadXssCorpora, NORMAL_DOCUMENT, type XssPayload } from './xssCorpus';
import { bundleSanitizer, HOOKS_SCRIPT, PAGE_HTML, RUNNER_SCRIPT } from './sanitizeCorpus';

const ORIGIN = 'http://corpus.test';
const OWN_SCRIPTS = new Set([`${ORIGIN}/hooks.js`, `${ORIGIN}/sanitize.js`, `${ORIGIN}/runner.js`]);

interface Seen { url: string; type: string }

async function openCorpusPage(browser: Browser, bundle: string) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const requests: Seen[] = [];
  const navigations: string[] = [];
  const scripts: { url: string; context: number; id: string }[] = [];
  const errors: string[] = [];
  const files: Record<string, [string, string]> = {
    '/index.html': ['text/html', PAGE_HTML],
    '/hooks.js': ['text/javascript', HOOKS_SCRIPT],
    '/sanitize.js': ['text/javascript', bundle],
    '/runner.js': ['text/javascript', RUNNER_SCRIPT],
  };
  await context.route('**/*', async (route) => {
    const request = route.request();
    const url = new URL(request.url());
    const own = url.origin === ORIGIN ? files[url.pathname] : undefined;
    if (own) return route.fulfill({ status: 200, contentType: own[0], body: own[1] });
    requests.push({ url: request.url(), type: request.resourceType() });
    return route.fulfill({ status: 404, body: '' });
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('framenavigated', (frame) => navigations.push(frame.url()));
  const cdp = await context.newCDPSession(page);
  cdp.on('Debugger.scriptParsed', (event) => scripts.push({ url: event.url, context: event.executionContextId, id: event.scriptId }));
  await cdp.send('Debugger.enable');
  await page.goto(`${ORIGIN}/index.html`);
  await page.waitForFunction(() => typeof (window as any).runCorpus === 'function');
  const loaded = { scripts: scripts.length, navigations: navigations.length };
  const sourceOf = (id: string) => cdp.send('Debugger.getScriptSource', { scriptId: id }).then((r) => r.scriptSource);
  return {
    page,
    close: () => context.close(),
    /**
     * Sources of the scripts compiled since the page's own start that neither the page nor the
     * test driver made: inline handlers, javascript: URLs, eval'd strings and script elements of
     * a payload all show up here.
     */
    async foreignScripts(): Promise<string[]> {
      const added = scripts.slice(loaded.scripts).filter((s) => !OWN_SCRIPTS.has(s.url) && !s.url.startsWith('__playwright'));
      const sources = await Promise.all(added.map((s) => sourceOf(s.id)));
      const driver = new Set<string>();
      for (const source of sources) {
        const call = /^\(\(utilityScript, \.\.\.handles\) => utilityScript\.evaluate\(\w+, \w+, ("(?:[^"\\]|\\.)*")/.exec(source);
        if (call) driver.add(JSON.parse(call[1]));
      }
      return sources.filter((source) => !source.startsWith('((utilityScript, ...handles) =>') && !driver.has(source) && source !== '(h) => h.result');
    },
    requests,
    extraNavigations: () => navigations.slice(loaded.navigations),
    errors,
  };
}

describe('sanitizeCmsHtml against the XSS corpora', () => {
  let browser: Browser;
  let bundle: string;
  let payloads: XssPayload[];

  beforeAll(async () => {
    const testdata = findTestData();
    if (!testdata) throw new Error('shared/testdata with the XSS corpora was not found beside the repository (set RVB_TESTDATA)');
    payloads = loadXssCorpora(testdata);
    bundle = await bundleSanitizer();
    browser = await launchBrowser();
  });
  afterAll(async () => {
    await browser?.close();
  });

  it('runs no payload, requests nothing but kept images and leaves nothing active', async () => {
    expect(payloads.length).toBeGreaterThanOrEqual(223 + 149 + 218);
    const run = await openCorpusPage(browser, bundle);
    const result: { survivors: unknown[]; images: string[] } = await run.page.evaluate((list) => (window as any).runCorpus(list), payloads);
    const hits = await run.page.evaluate(() => (window as any).__hits);
    const kept = new Set(result.images);
    const unexpected = run.requests.filter((r) => !(r.type === 'image' && kept.has(r.url)) && !r.url.endsWith('/favicon.ico'));
    expect(result.survivors).toEqual([]);
    expect(hits).toEqual([]);
    expect(await run.foreignScripts()).toEqual([]);
    expect(unexpected).toEqual([]);
    expect(run.extraNavigations()).toEqual([]);
    expect(run.errors).toEqual([]);
    console.info(`xss corpora: ${payloads.length} payloads cleaned and inserted, ${result.images.length} kept images, ${run.requests.length} requests (all images)`);
    await run.close();
  });

  it('the hooks would have seen a payload that runs (the page is able to fail)', async () => {
    const run = await openCorpusPage(browser, bundle);
    await run.page.evaluate(() => {
      const box = document.createElement('div');
      document.body.append(box);
      box.append(document.createRange().createContextualFragment('<img src="/nothing.png" onerror="alert(1)"><script>confirm(2)</script>'));
      return new Promise((done) => box.querySelector('img')!.addEventListener('error', done));
    });
    const hits = await run.page.evaluate(() => (window as any).__hits.map((h: { name: string }) => h.name));
    expect(hits.sort()).toEqual(['alert', 'confirm']);
    const foreign = await run.foreignScripts();
    expect(foreign.some((source) => source.includes('alert(1)'))).toBe(true);
    expect(foreign.some((source) => source.includes('confirm(2)'))).toBe(true);
    await run.close();
  });

  it('keeps the headings, paragraphs, lists, links and images of a normal document', async () => {
    const run = await openCorpusPage(browser, bundle);
    const shown = await run.page.evaluate((html) => {
      const box = document.createElement('div');
      box.innerHTML = (window as any).cleanOne(html);
      document.body.append(box);
      const link = box.querySelector('a')!;
      const img = box.querySelector('img')!;
      return {
        tags: [...box.querySelectorAll('*')].map((e) => e.localName),
        text: box.textContent,
        link: [link.getAttribute('href'), link.getAttribute('target'), link.getAttribute('rel')],
        img: [img.getAttribute('src'), img.getAttribute('alt')],
      };
    }, NORMAL_DOCUMENT);
    expect(shown.tags).toEqual(['h1', 'p', 'h2', 'ul', 'li', 'li', 'ol', 'li', 'li', 'p', 'a', 'p', 'img']);
    expect(shown.text).toBe('Terms of ServiceBy using Ravelbloom you agree.AccountsOne account per person.Keep your password safe.FirstSecondRead the privacy policy.');
    expect(shown.link).toEqual(['https://ravelbloom.example/privacy', '_blank', 'noopener noreferrer']);
    expect(shown.img).toEqual(['/corpus-ok.png', 'Ravelbloom logo']);
    await run.close();
  });
});
