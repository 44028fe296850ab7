import { describe, expect, it } from 'vitest';
import {
  buildShareText,
  canExpand,
  collapsedText,
  dayStarts,
  displayedPosts,
  formatCompactCount,
  formatMediaTime,
  headerFigures,
  isCommunityVideoUrl,
  nextZoom,
  pinnedPage,
  resolveVideoSource,
} from './communityRules';

const chars = (n: number) => 'x'.repeat(n);

describe('collapsed text and the Read Post button', () => {
  it.each([
    ['220 characters, no summary', chars(220), '', chars(220), false],
    ['221 characters, no summary', chars(221), '', `${chars(220)}...`, true],
    ['short content with a summary', 'Short.', 'Sum', 'Sum', true],
    ['long content with a summary', chars(400), 'Sum', 'Sum', true],
    ['blanks around the cut are removed', `${chars(215)}     ${chars(10)}`, '', `${chars(215)}...`, true],
    ['empty content, a summary', '', 'Sum', 'Sum', false],
    ['empty post', '', '', '', false],
  ])('%s', (_case, content, summary, shown, button) => {
    expect(collapsedText({ content, summary })).toBe(shown);
    expect(canExpand({ content, summary })).toBe(button);
  });
});

describe('formatCompactCount', () => {
  it.each([
    [1500, '1.5K'],
    [1000, '1K'],
    [999999, '1000K'],
    [2500000, '2.5M'],
    [999, '999'],
    [0, '0'],
    [12840, '12.8K'],
    [1049, '1K'],
    [1050, '1.1K'],
    [1000000, '1M'],
    [1999.9, '2K'],
    [999.9, '999'],
    [-5, '0'],
    [undefined, '0'],
    [Number.NaN, '0'],
  ])('%s → %s', (value, shown) => {
    expect(formatCompactCount(value)).toBe(shown);
  });
});

describe('header figures', () => {
  it.each([
    ['both', { usersTotal: 1500, onlineNow: 42 }, [{ key: 'members', count: '1.5K' }, { key: 'online', count: '42' }]],
    ['online hidden', { usersTotal: 1500, onlineNow: 42, showOnlineNow: false }, [{ key: 'members', count: '1.5K' }]],
    ['members hidden, online missing', { usersTotal: 1500, showUsersTotal: false }, []],
    ['only false hides', { usersTotal: 3, onlineNow: 4, showUsersTotal: undefined, showOnlineNow: true }, [{ key: 'members', count: '3' }, { key: 'online', count: '4' }]],
  ])('%s', (_case, stats, figures) => {
    expect(headerFigures(stats)).toEqual(figures);
  });
});

describe('pinned page', () => {
  it.each([
    [25, 12, 3],
    [0, 12, 1],
    [11, 12, 1],
    [12, 12, 2],
    [25, 50, 1],
    [50, 50, 2],
  ])('position %i with page size %i is on page %i', (position, size, page) => {
    expect(pinnedPage(position, size)).toBe(page);
  });
});

describe('video covers', () => {
  it.each([
    ['/media/clip.mp4', true],
    ['https://cdn.example/a/CLIP.WEBM?x=1', true],
    ['clip.Mp4#t=2', true],
    ['/media/cover.png', false],
    ['/media/clip.mp4.png', false],
    ['https://cdn.example/?file=clip.mp4', false],
    ['http://[bad', false],
    ['', false],
  ])('%s is a video: %s', (url, video) => {
    expect(isCommunityVideoUrl(url)).toBe(video);
  });

  it.each([
    ['https://cdn.example/clip.mp4', 'http://127.0.0.1:8815/api', 'https://cdn.example/clip.mp4'],
    ['  HTTP://cdn.example/clip.mp4 ', 'http://127.0.0.1:8815/api', 'HTTP://cdn.example/clip.mp4'],
    ['/api/media/clip.mp4', 'http://127.0.0.1:8815/api', 'http://127.0.0.1:8815/api/media/clip.mp4'],
    ['/api/media/clip.mp4', 'https://svc.example/api/', 'https://svc.example/api/media/clip.mp4'],
    ['/media/clip.mp4', 'https://svc.example/api', 'https://svc.example/api/media/clip.mp4'],
    ['/media/clip.mp4', 'https://svc.example/v2/api', 'https://svc.example/v2/api/media/clip.mp4'],
    ['/api/media/clip.mp4', 'https://svc.example/v2/api', 'https://svc.example/v2/api/media/clip.mp4'],
    ['clips/clip.mp4', 'https://svc.example/api', 'clips/clip.mp4'],
    ['ftp://svc.example/clip.mp4', 'https://svc.example/api', 'ftp://svc.example/clip.mp4'],
  ])('%j with API %s plays from %s', (cover, api, src) => {
    expect(resolveVideoSource(cover, api)).toBe(src);
  });

  it.each([
    [0, '0:00'],
    [5.9, '0:05'],
    [65, '1:05'],
    [600, '10:00'],
    [-1, '0:00'],
    [Number.NaN, '0:00'],
    [Number.POSITIVE_INFINITY, '0:00'],
  ])('time %s reads %s', (seconds, shown) => {
    expect(formatMediaTime(seconds)).toBe(shown);
  });
});

describe('share text', () => {
  it.each([
    [{ title: 'T', content: 'C', actionType: 'external_url', actionValue: 'https://x.example' }, 'https://site.example', 'T\n\nC\n\nhttps://x.example\n\nhttps://site.example'],
    [{ title: 'T', content: 'C', actionType: 'boosts', actionValue: 'ignored' }, 'https://site.example', 'T\n\nC\n\nhttps://site.example'],
    [{ title: 'T', content: '', actionType: 'none', actionValue: '' }, '', 'T'],
  ])('%j', (post, site, text) => {
    expect(buildShareText(post, site)).toBe(text);
  });
});

describe('displayed order and day separators', () => {
  const post = (id: string, publishedAt: string, createdAt = '') => ({ id, publishedAt, createdAt });
  const page = [post('c', '2026-03-03T10:00:00'), post('b', '2026-03-02T12:00:00'), post('a', '', '2026-03-02T09:00:00')];

  it('adds the opened post in time order and never twice', () => {
    const older = post('old', '2026-02-01T08:00:00');
    expect(displayedPosts(page, older).map((p) => p.id)).toEqual(['old', 'a', 'b', 'c']);
    expect(displayedPosts(page, page[1]).map((p) => p.id)).toEqual(['a', 'b', 'c']);
    expect(displayedPosts(page, null).map((p) => p.id)).toEqual(['a', 'b', 'c']);
  });

  it('starts a day at the first post and at every change of local day', () => {
    const shown = displayedPosts(page, post('old', '2026-02-01T08:00:00'));
    expect([...dayStarts(shown)]).toEqual(['old', 'a', 'c']);
  });
});

describe('image zoom', () => {
  it.each([
    [1, -100, 1.12],
    [1.12, 100, 1],
    [1, 100, 1],
    [3.96, -100, 4],
    [4, -100, 4],
    [1.36, -3, 1.48],
    [2, 0, 2],
  ])('zoom %s, wheel %s → %s', (zoom, delta, next) => {
    expect(nextZoom(zoom, delta)).toBe(next);
  });
});
