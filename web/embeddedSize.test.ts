// The size of the UI the host embeds (web/out, built by `make web`), compressed
// as the host's embed step does it: Brotli at its highest quality and window,
// fonts in font mode. A growing UI slows every start; a new screen belongs in
// a chunk of its own (see app/tabScreens.tsx), not in the main document's
// first script.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { describe, expect, it } from 'vitest';

const out = resolve(import.meta.dirname, 'out');
const built = existsSync(join(out, 'index.html'));
// In bytes, as the embed step and `make bench` report them (k = 1000).
// The wallet kit (wagmi, viem, the relay connector: about 144 KB once trimmed) loads only in
// the signed-in frame; the whole was 360 KB then.
const TOTAL_LIMIT = 368_000;
// 98.8 KB once each screen's texts moved into the screen's own chunk.
const FIRST_SCRIPT_LIMIT = 100_000;

function brotliSize(path: string): number {
  const mode = path.endsWith('.woff2') ? constants.BROTLI_MODE_FONT : constants.BROTLI_MODE_GENERIC;
  return brotliCompressSync(readFileSync(path), {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
      [constants.BROTLI_PARAM_LGWIN]: constants.BROTLI_MAX_WINDOW_BITS,
      [constants.BROTLI_PARAM_MODE]: mode,
    },
  }).length;
}

function files(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? files(join(dir, entry.name)) : [join(dir, entry.name)],
  );
}

/** The scripts the main document loads before it starts: its entry module and what it preloads. */
export function firstScripts(html: string): string[] {
  const found = [...html.matchAll(/<(?:script[^>]*\ssrc|link[^>]*rel="modulepreload"[^>]*\shref)="([^"]+\.js)"/g)];
  return found.map((match) => match[1]);
}

// Without a build there is nothing to measure; in CI that is a failure, not a skip.
const describeBuilt = built || process.env.CI === 'true' ? describe : describe.skip;

describeBuilt('embedded UI size (Brotli)', () => {
  it('keeps the whole embedded UI within its budget', () => {
    expect(built, 'web/out is missing: run `make web` first').toBe(true);
    const sizes = files(out).map((path) => ({ path, size: brotliSize(path) }));
    const total = sizes.reduce((sum, file) => sum + file.size, 0);
    const largest = [...sizes].sort((a, b) => b.size - a.size).slice(0, 5);
    expect(total, `largest: ${largest.map((f) => `${f.path} ${f.size}`).join(', ')}`).toBeLessThanOrEqual(TOTAL_LIMIT);
  }, 60_000);

  it("keeps the main document's first script within 100 KB", () => {
    expect(built, 'web/out is missing: run `make web` first').toBe(true);
    const scripts = firstScripts(readFileSync(join(out, 'index.html'), 'utf8'));
    expect(scripts.length).toBeGreaterThan(0);
    const size = scripts.reduce((sum, src) => sum + brotliSize(join(out, src)), 0);
    expect(size, scripts.join(', ')).toBeLessThanOrEqual(FIRST_SCRIPT_LIMIT);
  }, 60_000);

  it("leaves the screens' texts to their own chunks: the first script holds none but the shell's", () => {
    expect(built, 'web/out is missing: run `make web` first').toBe(true);
    const first = firstScripts(readFileSync(join(out, 'index.html'), 'utf8'))
      .map((src) => readFileSync(join(out, src), 'utf8'))
      .join('\n');
    const screensDir = resolve(import.meta.dirname, 'shell/texts/screens');
    const dictionaries = readdirSync(screensDir).filter((name) => name.endsWith('.json'));
    expect(dictionaries).toContain('shell.json');
    const carried = dictionaries.filter((name) => {
      const keys = Object.keys(JSON.parse(readFileSync(join(screensDir, name), 'utf8')) as Record<string, string>);
      return keys.some((key) => first.includes(`"${key}"`) || first.includes(`'${key}'`));
    });
    expect(carried.filter((name) => name !== 'shell.json')).toEqual([]);
  });
});

describe('first scripts of a document', () => {
  it('are its entry module and its preloaded modules, not its styles or inline scripts', () => {
    const html = `<script>inline()</script>
    <script type="module" crossorigin src="/assets/index-a.js"></script>
    <link rel="modulepreload" crossorigin href="/assets/shared-b.js">
    <link rel="stylesheet" crossorigin href="/assets/index-c.css">`;
    expect(firstScripts(html)).toEqual(['/assets/index-a.js', '/assets/shared-b.js']);
  });
});
