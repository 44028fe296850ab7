// Placeholder handling for looked-up texts. A store text may replace a default
// only when it uses exactly the same placeholders, so a translation can never
// drop or invent a value.
import type { CmsEntry } from '../../client';

const PLACEHOLDER = /\{([A-Za-z][A-Za-z0-9_]*)\}/g;

/** The distinct placeholder names of a text, sorted and joined with commas. */
export function placeholderSignature(text: string): string {
  const names = new Set<string>();
  for (const match of text.matchAll(PLACEHOLDER)) names.add(match[1]);
  return [...names].sort().join(',');
}

export type TextValues = Readonly<Record<string, string | number | bigint | boolean | null | undefined>>;

/** Replaces the placeholders named in values; others stay as written. */
export function fillPlaceholders(text: string, values: TextValues = {}): string {
  return text.replace(PLACEHOLDER, (whole, name: string) =>
    Object.prototype.hasOwnProperty.call(values, name) ? String(values[name]) : whole,
  );
}

/** Picks the store text or the default for one screen text and fills it in. */
export function resolveScreenText(
  key: string,
  defaults: Readonly<Record<string, string>>,
  fetched: Readonly<Record<string, string>>,
  values: TextValues = {},
): string {
  const fallback = Object.prototype.hasOwnProperty.call(defaults, key) ? defaults[key] : key;
  const candidate = Object.prototype.hasOwnProperty.call(fetched, key) ? fetched[key] : undefined;
  const usable =
    typeof candidate === 'string' &&
    candidate.trim() !== '' &&
    placeholderSignature(candidate) === placeholderSignature(fallback);
  return fillPlaceholders(usable ? candidate : fallback, values);
}

/** The shell's lookup: any non-blank store text, else the caller's fallback, else the default. */
export function resolveAppText(
  key: string,
  defaults: Readonly<Record<string, string>>,
  fetched: Readonly<Record<string, string>>,
  fallback?: string,
): string {
  const candidate = Object.prototype.hasOwnProperty.call(fetched, key) ? fetched[key] : undefined;
  if (typeof candidate === 'string' && candidate.trim() !== '') return candidate;
  if (fallback !== undefined) return fallback;
  return Object.prototype.hasOwnProperty.call(defaults, key) ? defaults[key] : key;
}

/** Builds key → content from content entries; a later entry for a key wins. */
export function entriesToTexts(entries: readonly CmsEntry[]): Record<string, string> {
  const texts: Record<string, string> = {};
  for (const { key, content } of entries) {
    if (content !== undefined) texts[key] = content;
  }
  return texts;
}
