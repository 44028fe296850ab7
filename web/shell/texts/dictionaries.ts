// The main shell's built-in English texts (navigation labels and page
// subtitles). Each screen's texts are a module of their own in screens/, loaded
// with the screen.
import shellTexts from './shellTexts.json';

/** The keys the main shell asks for, in request order, and their defaults. */
export const shellTextDefaults: Readonly<Record<string, string>> = Object.freeze({ ...shellTexts });
export const shellTextKeys: readonly string[] = Object.freeze(Object.keys(shellTexts));
