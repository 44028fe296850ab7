import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
// @ts-expect-error -- a plain Node script, shared with scripts/subset-fonts
import { drawnBySystemFonts, uiCharacters, uiTexts } from './uiCharacters.mjs';

const subset = new Set(readFileSync(resolve(import.meta.dirname, 'subset.txt'), 'utf8'));
// Parsing the whole UI takes a few seconds on a busy machine: once for all tests.
const texts = uiTexts() as { file: string; text: string }[];

describe('font subset', () => {
  it('has every character a text of the UI uses (else rerun scripts/subset-fonts)', () => {
    const outside = texts.flatMap(({ file, text }) =>
      [...text].filter((c) => c.codePointAt(0)! >= 0x20 && !drawnBySystemFonts(c) && !subset.has(c)).map((c) => `${JSON.stringify(c)} in ${file}`),
    );
    expect(outside).toEqual([]);
  });

  it('collects the texts of the JSON files and the strings and JSX text of the code, not its module names', () => {
    const found = texts.map((t) => t.text);
    expect(found).toContain('Tap to Earn'); // shell/texts/shellTexts.json
    expect(found).toContain('This screen could not be loaded.'); // a string in app/TabScreenSlot.tsx
    expect(found).not.toContain('@tanstack/react-query');
    const characters: string = uiCharacters();
    expect(characters).toContain('←'); // "← Back to Ravelbloom" in documents.ts
    expect(characters).not.toMatch(/[\n\t]/);
  }, 30_000);
});
