import { describe, expect, it } from 'vitest';
import { shellTextDefaults, shellTextKeys } from './dictionaries';
import { placeholderSignature, resolveAppText, resolveScreenText } from './placeholders';
import { screenTexts } from './screenTexts';
import { communityTexts } from './screens/communityTexts';
import { dashboardTexts } from './screens/dashboardTexts';
import { notificationsTexts } from './screens/notificationsTexts';
import { profileTexts } from './screens/profileTexts';
import { shellTexts } from './screens/shellTexts';
import { tapTexts } from './screens/tapTexts';
import { tasksTexts } from './screens/tasksTexts';
import { fetchScreenTexts, fetchShellTexts } from './textQueries';
import type { CmsEntry } from '../../client';

const allScreenTexts = [communityTexts, dashboardTexts, notificationsTexts, profileTexts, shellTexts, tapTexts, tasksTexts];
const webScreenTextDefaults: Readonly<Record<string, string>> = Object.assign({}, ...allScreenTexts.map((texts) => texts.defaults));

// The naming rule of the dictionary: the lower-cased default with runs of
// other characters than letters and digits turned into one underscore.
function spelledName(text: string): string {
  return text.toLowerCase().replace(/[^a-z0-9]+/g, '_').replace(/^_+|_+$/g, '').slice(0, 65);
}

describe('dictionaries', () => {
  it('holds 248 screen texts in the expected screen groups and 52 shell texts', () => {
    const counts: Record<string, number> = {};
    for (const key of Object.keys(webScreenTextDefaults)) {
      const screen = key.split('.')[1];
      counts[screen] = (counts[screen] ?? 0) + 1;
    }
    expect(counts).toEqual({ community: 45, dashboard: 34, notifications: 18, profile: 82, shell: 14, tap: 30, tasks: 25 });
    expect(Object.keys(counts)).toEqual(['community', 'dashboard', 'notifications', 'profile', 'shell', 'tap', 'tasks']);
    for (const texts of allScreenTexts) expect(texts.keys.every((key) => key.startsWith(`web.${texts.screen}.`)), texts.screen).toBe(true);
    expect(shellTextKeys).toHaveLength(52);
    expect(shellTextKeys.slice(0, 2)).toEqual(['web.nav.dashboard', 'web.nav.tap']);
    expect(shellTextKeys[16]).toBe('web.page.dashboard.subtitle');
    expect(shellTextKeys.filter((key) => key.startsWith('web.page.'))).toHaveLength(14);
    expect(Object.values(shellTextDefaults).every((text) => text.trim() !== '')).toBe(true);
  });

  it('names plain texts after their default, apart from the listed exceptions', () => {
    // Texts whose keys name their role rather than spell the text.
    const exceptions = new Set([
      'web.community.title', 'web.community.members', 'web.community.online',
      'web.community.importance.critical', 'web.community.importance.important', 'web.community.reaction.like',
      'web.community.reaction.dislike', 'web.community.reaction.love', 'web.notifications.title',
    ]);
    const misnamed = Object.entries(webScreenTextDefaults).filter(([key, text]) => {
      if (exceptions.has(key) || key.startsWith('web.profile.lock_timing.')) return false;
      // The second of two texts differing only in case carries "_2".
      const name = key.split('.').slice(2).join('.').replace(/_2$/, '');
      return spelledName(text) !== name;
    });
    expect(misnamed).toEqual([]);
  });

  it("refuses a screen's dictionary holding another screen's key", () => {
    expect(() => screenTexts('tap', { 'web.tap.retry': 'Retry', 'web.shell.loading': 'Loading' })).toThrow(/web\.shell\.loading/);
  });
});

describe('screen text resolution', () => {
  const defaults = webScreenTextDefaults;

  it.each<[string, string, Record<string, string>, Record<string, string | number>, string]>([
    ['default with a value', 'web.community.members', {}, { count: '1.2K' }, '1.2K members'],
    ['translated text with the same placeholder', 'web.community.members', { 'web.community.members': '{count} Mitglieder' }, { count: '1.2K' }, '1.2K Mitglieder'],
    ['store text missing the placeholder', 'web.community.members', { 'web.community.members': 'Mitglieder' }, { count: '1.2K' }, '1.2K members'],
    ['store text with a placeholder renamed', 'web.community.members', { 'web.community.members': '{total} members' }, { count: 3 }, '3 members'],
    ['store text with an extra placeholder', 'web.tap.value1_pending', { 'web.tap.value1_pending': '+{value1} of {value2}' }, { value1: 4 }, '+4 pending'],
    ['store text of blanks only', 'web.tap.retry', { 'web.tap.retry': '   ' }, {}, 'Retry'],
    ['store text used untrimmed', 'web.tap.retry', { 'web.tap.retry': ' Again ' }, {}, ' Again '],
    ['placeholder without a value stays', 'web.tap.value1_pending', {}, {}, '+{value1} pending'],
    ['unknown key shows itself', 'web.tap.nope', {}, {}, 'web.tap.nope'],
    ['unknown key ignores a store text with a placeholder', 'web.tap.nope', { 'web.tap.nope': 'Hi {name}' }, {}, 'web.tap.nope'],
    ['unknown key may take a plain store text', 'web.tap.nope', { 'web.tap.nope': 'Hi' }, {}, 'Hi'],
    ['placeholders fill each occurrence', 'web.shell.value1_value2_usdt_value3_reward', {}, { value1: 'Gold', value2: '100', value3: 5 }, 'Gold · 100 USDT · 5% reward'],
  ])('%s', (_name, key, fetched, values, expected) => {
    expect(resolveScreenText(key, defaults, fetched, values)).toBe(expected);
  });

  it('builds signatures from distinct sorted names', () => {
    expect(placeholderSignature('{b} {a} {b} {1x} {_y}')).toBe('a,b');
    expect(placeholderSignature('no placeholders')).toBe('');
  });
});

describe('shell text resolution', () => {
  it.each<[string, Record<string, string>, string | undefined, string]>([
    ['web.nav.tap', { 'web.nav.tap': 'Tippen' }, 'Tap to Earn', 'Tippen'],
    ['web.nav.tap', { 'web.nav.tap': '  ' }, 'Tap to Earn', 'Tap to Earn'],
    ['web.nav.tap', {}, '', ''],
    ['web.page.packages.subtitle', {}, 'Buy investment packages and track premium earning capacity.', 'Buy investment packages and track premium earning capacity.'],
    ['web.page.packages.subtitle', {}, undefined, 'Activate reward packages and track premium tap capacity.'],
    ['web.nav.unknown', {}, undefined, 'web.nav.unknown'],
    ['web.nav.tap', { 'web.nav.tap': 'Tap {n}' }, 'Tap to Earn', 'Tap {n}'],
  ])('t(%j)', (key, fetched, fallback, expected) => {
    expect(resolveAppText(key, shellTextDefaults, fetched, fallback)).toBe(expected);
  });
});

describe('text fetching', () => {
  function recordingClient(answer: (keys: string[]) => Promise<CmsEntry[]>) {
    const calls: string[][] = [];
    let inFlight = 0;
    let maxInFlight = 0;
    return {
      calls,
      maxInFlight: () => maxInFlight,
      publicCmsEntries: async ({ keys = [] }: { locale?: string | null; keys?: readonly string[] | null } = {}) => {
        keys = keys ?? [];
        calls.push([...keys]);
        inFlight += 1;
        maxInFlight = Math.max(maxInFlight, inFlight);
        try {
          await new Promise((resolve) => setTimeout(resolve, 1));
          return await answer([...keys]);
        } finally {
          inFlight -= 1;
        }
      },
    };
  }

  it('asks for the profile texts in three slices, one after another, later entries winning', async () => {
    const client = recordingClient(async (keys) =>
      keys.includes('web.profile.yes')
        ? [
            { key: 'web.profile.yes', content: 'Ja' },
            { key: 'web.profile.yes', content: 'Jawohl' },
          ]
        : [],
    );
    const texts = await fetchScreenTexts(client, profileTexts, 'en');
    expect(client.calls.map((keys) => keys.length)).toEqual([30, 30, 22]);
    expect(client.calls.flat()).toEqual(profileTexts.keys);
    expect(client.maxInFlight()).toBe(1);
    expect(texts).toEqual({ 'web.profile.yes': 'Jawohl' });
  });

  it.each([
    ['community', communityTexts, 2],
    ['dashboard', dashboardTexts, 2],
    ['shell', shellTexts, 1],
    ['tap', tapTexts, 1],
  ])('needs the expected number of requests for %s', async (_name, screen, requests) => {
    const client = recordingClient(async () => []);
    await fetchScreenTexts(client, screen, 'en');
    expect(client.calls).toHaveLength(requests);
  });

  it('fails the whole fetch when one slice fails', async () => {
    const client = recordingClient(async (keys) => {
      if (keys[0] !== profileTexts.keys[0]) throw new Error('down');
      return [{ key: 'web.profile.yes', content: 'Ja' }];
    });
    await expect(fetchScreenTexts(client, profileTexts, 'en')).rejects.toThrow('down');
  });

  it('sends all 52 shell keys in one request', async () => {
    const client = recordingClient(async () => [{ key: 'web.nav.tap', content: 'Tippen' }]);
    expect(await fetchShellTexts(client, 'en')).toEqual({ 'web.nav.tap': 'Tippen' });
    expect(client.calls).toEqual([[...shellTextKeys]]);
  });
});
