// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { sanitizeCmsHtml } from './sanitizeCmsHtml';

const parse = (html: string) => {
  const box = document.createElement('div');
  box.innerHTML = html;
  return box;
};

describe('sanitizeCmsHtml', () => {
  it('keeps the parts of a normal document', () => {
    const doc =
      '<h1>Terms</h1><h2>Accounts</h2><p>One <strong>account</strong> per <em>person</em>.</p>' +
      '<ul><li>one</li><li>two</li></ul><ol><li>first</li></ol>' +
      '<p><a href="https://ravelbloom.example/help">help</a> <a href="/privacy">privacy</a> <a href="mailto:x@y.z">mail</a></p>' +
      '<img src="https://ravelbloom.example/logo.png" alt="Logo" width="32">';
    const box = parse(sanitizeCmsHtml(doc));
    expect([...box.querySelectorAll('h1,h2,p,ul,ol,li,a,img,strong,em')].map((e) => e.tagName.toLowerCase())).toEqual([
      'h1', 'h2', 'p', 'strong', 'em', 'ul', 'li', 'li', 'ol', 'li', 'p', 'a', 'a', 'a', 'img',
    ]);
    expect([...box.querySelectorAll('a')].map((a) => a.getAttribute('href'))).toEqual(['https://ravelbloom.example/help', '/privacy', 'mailto:x@y.z']);
    expect(box.querySelector('img')?.getAttribute('src')).toBe('https://ravelbloom.example/logo.png');
    expect(box.querySelector('img')?.getAttribute('alt')).toBe('Logo');
    expect(box.textContent).toContain('One account per person.');
  });

  it.each([
    ['a script with its content', '<p>a</p><script>alert(1)</script><p>b</p>', '<p>a</p><p>b</p>'],
    ['an iframe with its content', '<iframe src="https://x.test">inside</iframe>ok', 'ok'],
    ['object and embed', '<object data="x.swf"><param name="a" value="b">fallback</object><embed src="x.swf">ok', 'ok'],
    ['a quoted onclick', '<p onclick="alert(1)">t</p>', '<p>t</p>'],
    ['an unquoted onerror', '<img src=x onerror=alert(1)>', '<img src="x">'],
    ['a handler in capitals', '<p ONMOUSEOVER=\'alert(1)\'>t</p>', '<p>t</p>'],
    ['a javascript link', '<a href="javascript:alert(1)">x</a>', '<a>x</a>'],
    ['a javascript link spelled with entities and spaces', '<a href=" &#106;ava&#x09;script&colon;alert(1)">x</a>', '<a>x</a>'],
    ['a vbscript link', '<a href="vbscript:msgbox(1)">x</a>', '<a>x</a>'],
    ['a data link', '<a href="data:text/html,<script>alert(1)</script>">x</a>', '<a>x</a>'],
    ['an svg image by data URI', '<img src="data:image/svg+xml,<svg onload=alert(1)>">', '<img>'],
    ['a form with its button', '<form action="https://x.test"><button formaction="javascript:alert(1)">go</button></form>', 'go'],
    ['meta, base, link and style', '<meta http-equiv="refresh" content="0;url=javascript:alert(1)"><base href="https://x.test/"><link rel="stylesheet" href="x.css"><style>p{}</style><p>t</p>', '<p>t</p>'],
    ['style attributes and ids', '<p style="background:url(https://x.test/a.png)" id="createElement" name="x">t</p>', '<p>t</p>'],
    ['svg and math', '<svg><script>alert(1)</script></svg><math><mi xlink:href="javascript:alert(1)">x</mi></math>ok', 'ok'],
  ])('removes %s', (_, dirty, clean) => {
    expect(sanitizeCmsHtml(dirty)).toBe(clean);
  });

  it('keeps raster data images and makes new-window links safe', () => {
    const png = 'data:image/png;base64,iVBORw0KGgo=';
    expect(sanitizeCmsHtml(`<img src="${png}" alt="dot">`)).toBe(`<img src="${png}" alt="dot">`);
    const box = parse(sanitizeCmsHtml('<a href="https://x.test" target="_top" rel="opener">x</a>'));
    const link = box.querySelector('a')!;
    expect([link.getAttribute('target'), link.getAttribute('rel')]).toEqual(['_blank', 'noopener noreferrer']);
  });

  it.each([[''], [null], [undefined], [42]])('gives an empty text for %j', (input) => {
    expect(sanitizeCmsHtml(input)).toBe('');
  });
});
