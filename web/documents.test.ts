import { describe, expect, test } from 'vitest';
import { DOCUMENT_PAGES, generatedDocuments, renderDocument } from './documents';

const settings = { styleNoncePlaceholder: '__STYLE_NONCE__', publicWebsite: 'https://ravelbloom.example/?a=1&b="2"' };
const rendered = new Map(DOCUMENT_PAGES.map((page) => [page.name, renderDocument(page, settings)]));

const INFO_PAGES: Record<string, [title: string, loading: string]> = {
  help: ['Help', 'Loading help page...'],
  about: ['About Ravelbloom', 'Loading about page...'],
  terms: ['Terms of Service', 'Loading terms...'],
  privacy: ['Privacy Policy', 'Loading privacy policy...'],
};

function inlineScripts(html: string): string[] {
  return [...html.matchAll(/<script(?![^>]*\bsrc=)[^>]*>([\s\S]*?)<\/script>/g)].map((m) => m[1]);
}

describe('generated documents', () => {
  test('one document per route, each loading its own entry and sharing the same inline scripts', () => {
    expect([...rendered.keys()].sort()).toEqual(
      ['index', 'login', 'register', 'verify-email', 'resend-verification', 'forgot-password', 'reset-password',
        'updates', 'help', 'about', 'terms', 'privacy', '404', '_not-found'].sort(),
    );
    const bootstrap = inlineScripts(rendered.get('index')!);
    expect(bootstrap).toHaveLength(1);
    for (const page of DOCUMENT_PAGES) {
      const html = rendered.get(page.name)!;
      expect(html).toMatch(/^<!doctype html>\n<html lang="en" class="dark">/);
      expect(html).toContain('<title>Ravelbloom - Tap to Earn Rewards</title>');
      expect([...html.matchAll(/<script type="module" src="\.\/([^"]+)"><\/script>/g)].map((m) => m[1])).toEqual([page.entry]);
      // The host's policy lists each document's inline-script hashes; a second or altered script would be refused.
      expect(inlineScripts(html)).toEqual(bootstrap);
    }
  });

  test('only the documents that paint early carry markup in #root, only the not-found ones a style', () => {
    for (const [name, html] of rendered) {
      const root = /<div id="root">([\s\S]*?)<\/div>\n/.exec(html)![1];
      if (name === 'login' || INFO_PAGES[name]) expect(root).toContain('role="status"');
      else expect(root).toBe('');
      const styles = [...html.matchAll(/<style([^>]*)>/g)].map((m) => m[1]);
      expect(styles).toEqual(name === '404' || name === '_not-found' ? [' nonce="__STYLE_NONCE__"'] : []);
    }
    expect(rendered.get('404')).toBe(rendered.get('_not-found'));
  });

  test.each(Object.entries(INFO_PAGES))('the %s page arrives with its way back, title and loading line', (name, [title, loading]) => {
    const root = /<div id="root">([\s\S]*?)<\/div>\n/.exec(rendered.get(name)!)![1];
    expect(root).toContain('<a class="info-page__back" href="https://ravelbloom.example/?a=1&amp;b=&quot;2&quot;">← Back to Ravelbloom</a>');
    expect(root).toContain(`<h1 class="info-page__title">${title}</h1>`);
    expect(root).toContain(`<p class="info-page__loading" role="status">${loading}</p>`);
  });

  test('the plugin answers only the generated documents of the pages folder', () => {
    const { input, plugin } = generatedDocuments('/ui/pages', settings);
    expect(input.login).toBe('/ui/pages/login.html');
    const load = plugin.load as (id: string) => string | null;
    const resolveId = plugin.resolveId as (id: string) => string | null;
    expect(load('/ui/pages/login.html')).toBe(rendered.get('login'));
    expect(resolveId('/ui/pages/login.html')).toBe('/ui/pages/login.html');
    expect(load('/ui/pages/other.html')).toBeNull();
    expect(resolveId('/ui/pages/login.tsx')).toBeNull();
  });
});
