import { describe, expect, it } from 'vitest';
import { agreementTitle, builtInHelpHtml, builtInTitle, cmsDocumentView } from './infoDocuments';

describe('information documents', () => {
  it('the built-in help of the page and the tab differ only in the packages paragraph', () => {
    const page = builtInHelpHtml('page');
    const tab = builtInHelpHtml('tab');
    expect(page.replace('and reward.', 'and estimated reward rate.')).toBe(tab);
    expect(page).toMatch(/^<h1>Help<\/h1><p>Learn how to use Ravelbloom safely and effectively.<\/p>(<h2>[^<]+<\/h2><p>[^<]+<\/p>){5}$/);
    expect([...page.matchAll(/<h2>([^<]+)<\/h2>/g)].map((m) => m[1])).toEqual(['Tapping', 'Packages', 'Boosts', 'Tasks', 'Withdrawals']);
  });

  it.each([
    ['no entry', null, 'Help', 'built-in'],
    ['a title without content', { title: 'Support', content: '' }, 'Support', 'built-in'],
    ['content without a title', { title: '  ', content: '<p>Ask us</p>' }, 'Help', '<p>Ask us</p>'],
    ['both', { title: 'Support', content: '<p>Ask us</p>' }, 'Support', '<p>Ask us</p>'],
    ['fields of the wrong type', { title: 7, content: {} }, 'Help', 'built-in'],
  ])('help with %s', (_, entry, title, html) => {
    const view = cmsDocumentView('help', 'page', entry);
    expect(view.title).toBe(title);
    expect(view.html).toBe(html === 'built-in' ? builtInHelpHtml('page') : html);
  });

  it.each([
    ['help', 'page', 'Help'], ['help', 'tab', 'Help'],
    ['about', 'page', 'About Ravelbloom'], ['about', 'tab', 'About Ravelbloom'],
    ['terms', 'page', 'Terms of Service'], ['terms', 'tab', 'User Agreement'],
    ['privacy', 'page', 'Privacy Policy'], ['privacy', 'tab', 'Privacy Policy'],
  ] as const)('built-in title of %s on the %s is %j', (document, place, title) => {
    expect(builtInTitle(document, place)).toBe(title);
  });

  it('an agreement title wins over the built-in one', () => {
    expect(agreementTitle('terms', 'page', { title: 'Nutzungsbedingungen' })).toBe('Nutzungsbedingungen');
    expect(agreementTitle('terms', 'tab', undefined)).toBe('User Agreement');
  });
});
