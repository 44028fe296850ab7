// One screen's built-in texts. Each dictionary is its own module, imported by
// the screens that show it, so it travels in their lazily loaded chunk and is
// there before the screen's first render; the main document carries only the
// shell's own texts.

export interface ScreenTexts {
  /** The screen's name: the second part of each key (`web.<screen>.…`) and of the lookup's query key. */
  readonly screen: string;
  /** Every key with its default, in dictionary order. */
  readonly defaults: Readonly<Record<string, string>>;
  readonly keys: readonly string[];
}

export function screenTexts(screen: string, dictionary: Readonly<Record<string, string>>): ScreenTexts {
  const prefix = `web.${screen}.`;
  const stray = Object.keys(dictionary).filter((key) => !key.startsWith(prefix));
  if (stray.length > 0) throw new Error(`texts of ${screen} outside ${prefix}*: ${stray.join(', ')}`);
  return Object.freeze({ screen, defaults: Object.freeze({ ...dictionary }), keys: Object.freeze(Object.keys(dictionary)) });
}
