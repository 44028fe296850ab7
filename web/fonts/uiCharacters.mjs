// The characters the UI itself can show: every screen text (the JSON text
// files), and every string literal and JSX text of the UI's code (documents,
// built-in texts, messages). The embedded fonts are cut down to these plus
// printable ASCII, which covers what the service's data brings (names,
// figures, addresses); anything else falls back to the system's fonts.
//
//   node fonts/uiCharacters.mjs        prints the characters (UTF-8), from web/
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseAst } from 'rolldown/parseAst';

const web = resolve(dirname(fileURLToPath(import.meta.url)), '..');

// Build output, installed packages, tests and test helpers show nothing to users.
const SKIPPED_DIRS = new Set(['node_modules', 'out', 'out-browser', 'e2e', 'test-support', 'bench', 'fonts']);
const SKIPPED_JSON = new Set(['package.json', 'package-lock.json', 'tsconfig.json']);
const isTest = (name) => /\.test\.tsx?$/.test(name);

function* files(dir) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    if (entry.isDirectory()) {
      if (!SKIPPED_DIRS.has(entry.name)) yield* files(join(dir, entry.name));
    } else {
      yield join(dir, entry.name);
    }
  }
}

function jsonStrings(value, out) {
  if (typeof value === 'string') out.push(value);
  else if (Array.isArray(value)) value.forEach((v) => jsonStrings(v, out));
  else if (value && typeof value === 'object') Object.values(value).forEach((v) => jsonStrings(v, out));
}

function codeStrings(path, out) {
  const program = parseAst(readFileSync(path, 'utf8'), { lang: path.endsWith('x') ? 'tsx' : 'ts' }, path);
  const visit = (node) => {
    if (Array.isArray(node)) return node.forEach(visit);
    if (!node || typeof node !== 'object') return;
    // Module names are no texts.
    if (node.type === 'ImportDeclaration' || node.type === 'ImportExpression') return;
    if ((node.type === 'ExportNamedDeclaration' || node.type === 'ExportAllDeclaration') && node.source) return;
    if (node.type === 'Literal' && typeof node.value === 'string') out.push(node.value);
    else if (node.type === 'TemplateElement') out.push(node.value.cooked ?? node.value.raw);
    else if (node.type === 'JSXText') out.push(node.value);
    for (const [key, value] of Object.entries(node)) if (key !== 'parent' && value && typeof value === 'object') visit(value);
  };
  visit(program);
}

/** The UI's texts, each with the file it came from. */
export function uiTexts(root = web) {
  const texts = [];
  for (const path of files(root)) {
    const name = path.slice(path.lastIndexOf('/') + 1);
    const found = [];
    if (name.endsWith('.json') && !SKIPPED_JSON.has(name)) jsonStrings(JSON.parse(readFileSync(path, 'utf8')), found);
    else if (/\.tsx?$/.test(name) && !isTest(name) && !name.endsWith('.d.ts')) codeStrings(path, found);
    for (const text of found) texts.push({ file: relative(root, path), text });
  }
  return texts;
}

// Characters our font has no glyph for: the system's fonts draw them.
const NOT_IN_INTER = new Set(['⇄']);

/** Emoji (with their presentation selectors) and the characters Inter lacks come from the system's fonts. */
export function drawnBySystemFonts(c) {
  return NOT_IN_INTER.has(c) || /\p{Extended_Pictographic}|[\uFE00-\uFE0F\u200D]/u.test(c);
}

const PRINTABLE_ASCII = Array.from({ length: 0x7f - 0x20 }, (_, i) => String.fromCharCode(0x20 + i)).join('');

/** The characters to keep in the fonts, in code point order, without control characters. */
export function uiCharacters(root = web) {
  const set = new Set(PRINTABLE_ASCII);
  for (const { text } of uiTexts(root)) for (const c of text) if (c.codePointAt(0) >= 0x20 && !drawnBySystemFonts(c)) set.add(c);
  return [...set].sort((a, b) => a.codePointAt(0) - b.codePointAt(0)).join('');
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  process.stdout.write(uiCharacters());
}
