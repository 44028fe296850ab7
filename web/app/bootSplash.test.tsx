import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, test } from 'vitest';
import { shellTexts } from '../shell/texts/screens/shellTexts';
import { bootSplashMarkup, withBootSplash } from '../shell/main/bootSplash';
import { CenteredCard } from './ShellCards';

describe('first paint of the main document', () => {
  test('is the markup of the restoring card with its default texts', () => {
    const card = <CenteredCard title={shellTexts.defaults['web.shell.loading']} text={shellTexts.defaults['web.shell.please_wait']} />;
    // React's own hint to preload the image is not part of the card.
    const markup = renderToStaticMarkup(card).replace(/^<link rel="preload" as="image"[^>]*>/, '');
    expect(bootSplashMarkup()).toBe(markup);
  });

  test('fills the empty root of the document and refuses a document without one', () => {
    expect(withBootSplash('<body><div id="root"></div></body>')).toBe(`<body><div id="root">${bootSplashMarkup()}</div></body>`);
    expect(() => withBootSplash('<body><div id="app"></div></body>')).toThrow(/no empty/);
  });
});
