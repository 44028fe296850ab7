// Text colours of both themes against every surface they are drawn on, including
// the tints that banners and badges lay under their own text (4.5:1 for normal text).
import { readFileSync } from 'node:fs';
import { describe, expect, test } from 'vitest';

const css = readFileSync(new URL('./theme.css', import.meta.url), 'utf8');

function themeColours(selector: RegExp): Record<string, string> {
  const block = selector.exec(css)?.[1];
  if (!block) throw new Error(`no theme block for ${selector}`);
  return Object.fromEntries([...block.matchAll(/--([\w-]+):\s*(#[0-9a-f]+);/gi)].map((m) => [m[1], m[2]]));
}

const THEMES = {
  light: themeColours(/html\.light\s*\{([^}]*)\}/),
  dark: themeColours(/html\.dark\s*\{([^}]*)\}/),
};

type Rgb = [number, number, number];

function rgb(hex: string): Rgb {
  const h = hex.slice(1);
  const full = h.length === 3 ? [...h].map((c) => c + c).join('') : h.slice(0, 6);
  return [0, 2, 4].map((i) => parseInt(full.slice(i, i + 2), 16)) as Rgb;
}

/** `colour` at `alpha` over `under`, as color-mix(… transparent) and #rrggbbaa draw it. */
function over(colour: string, alpha: number, under: Rgb): Rgb {
  const c = rgb(colour);
  return c.map((v, i) => v * alpha + under[i] * (1 - alpha)) as Rgb;
}

function luminance([r, g, b]: Rgb): number {
  const lin = (v: number) => ((v /= 255) <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

function contrast(a: Rgb, b: Rgb): number {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

describe.each(Object.entries(THEMES))('%s theme', (_name, colours) => {
  const surfaces = (tint: string, alpha: number): Array<[string, Rgb]> =>
    (['background', 'background-soft', 'muted'] as const).flatMap((surface) => [
      [surface, rgb(colours[surface])] as [string, Rgb],
      [`${tint} tint on ${surface}`, over(colours[tint], alpha, rgb(colours[surface]))] as [string, Rgb],
    ]);

  test.each([
    ['primary-text', 'primary', 0x1f / 255],
    ['danger-text', 'danger', 0.14],
    ['warning-text', 'warning', 0.12],
    ['foreground', 'primary', 0x1f / 255],
    ['muted-foreground', 'primary', 0],
  ])('%s reads at 4.5:1 on its surfaces and the %s tint', (text, tint, alpha) => {
    const weak = surfaces(tint, alpha)
      .map(([surface, under]) => [surface, Number(contrast(rgb(colours[text]), under).toFixed(2))] as const)
      .filter(([, ratio]) => ratio < 4.5);
    expect(weak).toEqual([]);
  });

  test('badge text on the danger fill and button text on the primary fill read at 4.5:1', () => {
    expect(contrast(rgb(colours['danger-foreground']), rgb(colours.danger))).toBeGreaterThanOrEqual(4.5);
    expect(contrast(rgb(colours['primary-foreground']), rgb(colours.primary))).toBeGreaterThanOrEqual(4.5);
  });
});

test('the brand green stays the fill colour of the light theme', () => {
  expect(THEMES.light.primary).toBe('#39b915');
  // The fault this guards against: the brand green itself used for text.
  expect(contrast(rgb(THEMES.light.primary), rgb(THEMES.light.background))).toBeLessThan(4.5);
});
