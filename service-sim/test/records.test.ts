// Cover media (with byte ranges for video seeking) and the history filters the activity screen uses.
import assert from 'node:assert/strict';
import { beforeEach, test } from 'node:test';
import { parseRange } from '../src/media.js';
import { useSim } from './helpers.js';

const sim = useSim();

beforeEach(async () => {
  await sim.call('POST', '/__sim/reset', { body: {} });
});

test('cover media are served whole or by range, and nothing outside the media folder', async () => {
  const whole = await fetch(`${sim.url}/api/media/community-clip.mp4`);
  assert.equal(whole.status, 200);
  assert.equal(whole.headers.get('content-type'), 'video/mp4');
  assert.equal(whole.headers.get('accept-ranges'), 'bytes');
  const bytes = new Uint8Array(await whole.arrayBuffer());
  assert.equal(new TextDecoder().decode(bytes.slice(4, 8)), 'ftyp');

  const part = await fetch(`${sim.url}/api/media/community-clip.mp4`, { headers: { Range: 'bytes=4-7' } });
  assert.equal(part.status, 206);
  assert.equal(part.headers.get('content-range'), `bytes 4-7/${bytes.length}`);
  assert.equal(await part.text(), 'ftyp');

  const image = await fetch(`${sim.url}/api/media/community-cover.png`);
  assert.equal(image.headers.get('content-type'), 'image/png');

  for (const path of ['/api/media/missing.mp4', '/api/media/..%2Fpackage.json', '/api/media/%2e%2e/src/seed.ts', '/api/media/notes.txt']) {
    assert.equal((await fetch(`${sim.url}${path}`)).status, 404, path);
  }
  assert.equal((await fetch(`${sim.url}/api/media/community-clip.mp4`, { headers: { Range: 'bytes=999999-' } })).status, 416);
});

test('byte ranges', () => {
  const cases: [string, number, { start: number; end: number } | null][] = [
    ['bytes=0-9', 100, { start: 0, end: 9 }],
    ['bytes=90-', 100, { start: 90, end: 99 }],
    ['bytes=-10', 100, { start: 90, end: 99 }],
    ['bytes=50-500', 100, { start: 50, end: 99 }],
    ['bytes=100-', 100, null],
    ['bytes=9-0', 100, null],
    ['bytes=-', 100, null],
    ['items=0-9', 100, null],
    ['bytes=0-1,4-5', 100, null],
  ];
  for (const [header, size, expected] of cases) assert.deepEqual(parseRange(header, size), expected, header);
});

test('history filters by type, "spending" takes every debit, and a claimed task shows at once', async () => {
  const token = (await sim.login()).accessToken;
  const types = async (type: string) =>
    (await sim.call('GET', `/me/history?type=${type}&page=1&pageSize=30`, { token })).body.items.map((h: { type: string; direction: string }) => `${h.type}/${h.direction}`);
  assert.deepEqual(await types('boosts'), ['boosts/debit']);
  assert.deepEqual((await types('spending')).sort(), ['boosts/debit', 'packages/debit', 'packages/debit']);
  assert.equal((await types('all')).length, 5);

  const view = await sim.call('POST', '/tasks/task_follow/view', { token, body: {} });
  await sim.call('POST', '/__sim/clock', { body: { advanceMs: 11_000 } });
  const claim = await sim.call('POST', '/tasks/task_follow/claim', { token, body: { viewToken: view.body.viewToken } });
  assert.equal(claim.status, 200, JSON.stringify(claim.body));
  // The task completes the "Getting Started" group, whose reward is recorded right after the task's own.
  const [latest, previous] = (await sim.call('GET', '/me/history?type=all', { token })).body.items;
  assert.deepEqual([latest.title, previous.title], ['Task Group Reward · Getting Started', 'Task Reward · Follow Ravelbloom']);
  assert.deepEqual([latest.type, previous.type], ['tasks', 'tasks']);
});

test('an image cover of the stand-in is a full address of its media, a video cover keeps its service path', async () => {
  const feed = (await sim.call('GET', '/public/announcements?page=1&pageSize=12')).body.items as { id: string; coverImageUrl: string }[];
  const cover = (id: string) => feed.find((post) => post.id === id)?.coverImageUrl;
  assert.equal(cover('ann_cover'), `${sim.url}/api/media/community-cover.png`);
  assert.equal(cover('ann_clip'), '/api/media/community-clip.mp4');
  assert.equal((await fetch(cover('ann_cover')!)).status, 200);
});
