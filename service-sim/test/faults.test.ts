// Faults on /api paths: which requests a rule picks, and what each effect does on the wire and to
// the stand-in's state (a refused request changes nothing; a lost answer's request took effect).
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { beforeEach, describe, test } from 'node:test';
import { decideFault, parseFaultRule, pathMatches } from '../src/faults.js';
import { useSim } from './helpers.js';

const sim = useSim();

beforeEach(async () => {
  await sim.call('POST', '/__sim/reset', { body: {} });
});

describe('rules', () => {
  test('paths match exactly or by pattern', () => {
    const cases: Array<[string, string, boolean]> = [
      ['/me/dashboard', '/me/dashboard', true],
      ['/me/dashboard', '/me/dashboard/x', false],
      ['/tap/sessions/*/batches', '/tap/sessions/tap_000012/batches', true],
      ['/tap/sessions/*/batches', '/tap/sessions/a/b/batches', false],
      ['/me/**', '/me/notifications/read-all', true],
      ['/me/**', '/public/cms', false],
      ['**', '/anything/at/all', true],
      ['/a.b', '/aXb', false],
    ];
    for (const [rule, path, expected] of cases) assert.equal(pathMatches(rule, path), expected, `${rule} ~ ${path}`);
  });

  test('every Nth and a fraction pick requests; delays add up and the first effect wins', () => {
    const everySecond = parseFaultRule({ path: '/x', every: 2, dropAnswer: true });
    const picked = [1, 2, 3, 4, 5, 6].map(() => decideFault([everySecond], 'POST', '/x').effect);
    assert.deepEqual(picked, ['none', 'drop-answer', 'none', 'drop-answer', 'none', 'drop-answer']);
    assert.deepEqual([everySecond.seen, everySecond.fired], [6, 3]);

    const rolls = [0.1, 0.9, 0.3];
    const half = parseFaultRule({ path: '/x', fraction: 0.5, status: 500 });
    const effects = rolls.map((roll) => decideFault([half], 'GET', '/x', () => roll).effect);
    assert.deepEqual(effects, ['status', 'none', 'status']);

    const slow = parseFaultRule({ path: '**', delayMs: 200 });
    const refuse = parseFaultRule({ path: '/x', method: 'get', refuse: true, delayMs: 50 });
    const other = parseFaultRule({ path: '/x', status: 502 });
    const decision = decideFault([slow, refuse, other], 'GET', '/x');
    assert.deepEqual([decision.delayMs, decision.effect, decision.rule?.status], [250, 'refuse', null]);
    assert.equal(decideFault([slow, refuse, other], 'POST', '/x').effect, 'status', 'a rule for one method leaves the others');
  });

  test('the control API refuses rules out of range, and keeps the old ones then', async () => {
    await sim.call('POST', '/__sim/failures', { body: { rules: [{ path: '/public/settings', delayMs: 10 }] } });
    const bad = [
      { path: '/x', status: 200 },
      { path: '/x', status: 500, refuse: true },
      { path: '/x', refuse: true, dropAnswer: true },
      { path: '/x', fraction: 0 },
      { path: '/x', every: 0 },
      { path: '/x', delayMs: 60_001 },
      { delayMs: 10 },
    ];
    for (const rule of bad) {
      const answer = await sim.call('POST', '/__sim/failures', { body: { rules: [rule] } });
      assert.equal(answer.status, 400, JSON.stringify(rule));
    }
    const kept = await sim.call('GET', '/__sim/failures');
    assert.deepEqual(kept.body.rules.map((r: { path: string }) => r.path), ['/public/settings']);
  });
});

/** A request whose answer may be cut: the status line (if any) and whether the body arrived whole. */
function rawCall(method: string, path: string, token: string, body?: unknown): Promise<{ status: number | null; complete: boolean; error: string | null }> {
  const text = body === undefined ? '' : JSON.stringify(body);
  return new Promise((resolve) => {
    const url = new URL(`${sim.url}/api${path}`);
    const req = request(url, { method, headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text) } }, (res) => {
      res.on('data', () => undefined);
      res.on('end', () => resolve({ status: res.statusCode ?? null, complete: res.complete, error: null }));
      res.on('aborted', () => resolve({ status: res.statusCode ?? null, complete: false, error: 'aborted' }));
      res.on('error', (error) => resolve({ status: res.statusCode ?? null, complete: false, error: error.message }));
    });
    req.on('error', (error) => resolve({ status: null, complete: false, error: error.message }));
    req.end(text);
  });
}

const batch = (id: string, rawTapCount: number) => ({
  clientBatchId: id,
  rawTapCount,
  declaredFingerCount: 2,
  clientStartedAt: '2026-01-01T00:00:00.000Z',
  clientEndedAt: '2026-01-01T00:00:10.000Z',
  clientDurationMs: 10_000,
});

describe('effects', () => {
  test('a lost answer: the batch is counted, the client gets a cut answer, and a resend of it counts nothing more', async () => {
    const { accessToken: token } = await sim.login();
    const session = (await sim.call('POST', '/tap/sessions', { token, body: { mode: 'free', clientSessionId: 'web-1-a', appPlatform: 'web' } })).body;
    const path = `/tap/sessions/${session.id}/batches`;
    await sim.call('POST', '/__sim/failures', { body: { rules: [{ path: '/tap/sessions/*/batches', every: 2, dropAnswer: true }] } });

    const first = await rawCall('POST', path, token, batch('b1', 3));
    const second = await rawCall('POST', path, token, batch('b2', 4));
    assert.deepEqual([first.status, first.complete], [200, true]);
    assert.equal(second.complete, false, 'the second answer is cut');
    const accepted = async () => (await sim.call('GET', '/__sim/tap-sessions?email=demo@ravelbloom.example')).body.items[0].batches;
    assert.deepEqual((await accepted()).map((b: { rawTapCount: number }) => b.rawTapCount), [3, 4], 'the lost answer’s batch was counted');

    const resent = await rawCall('POST', path, token, batch('b2', 4));
    assert.deepEqual([resent.status, resent.complete], [200, true]);
    assert.equal((await accepted()).length, 2);
    const log = (await sim.call('GET', `/__sim/requests?path=${path}`)).body.items;
    assert.deepEqual(log.map((r: { status: number; fault?: string }) => [r.status, r.fault ?? null]), [[200, null], [200, 'answer-dropped'], [200, null]]);
    const [rule] = (await sim.call('GET', '/__sim/failures')).body.rules;
    assert.deepEqual([rule.seen, rule.fired], [3, 1]);
  });

  test('a refused request gets no answer and changes nothing; a delayed one answers late', async () => {
    const { accessToken: token } = await sim.login();
    await sim.call('POST', '/__sim/failures', { body: { rules: [{ path: '/me/preferences', method: 'PATCH', refuse: true }, { path: '/me/profile', delayMs: 200 }] } });
    const refused = await rawCall('PATCH', '/me/preferences', token, { themePreference: 'light' });
    assert.equal(refused.status, null);
    assert.ok(refused.error, 'the connection ends without an answer');
    assert.equal((await sim.call('GET', '/me/preferences', { token })).body.themePreference, 'dark');

    const started = Date.now();
    assert.equal((await sim.call('GET', '/me/profile', { token })).status, 200);
    assert.ok(Date.now() - started >= 190);
    const log = (await sim.call('GET', '/__sim/requests')).body.items.filter((r: { fault?: string }) => r.fault);
    assert.deepEqual(log.map((r: { path: string; status: number; fault: string }) => [r.path, r.status, r.fault]), [
      ['/me/preferences', 0, 'refused'],
      ['/me/profile', 200, 'delayed'],
    ]);
    await sim.call('DELETE', '/__sim/failures');
    assert.equal((await sim.call('PATCH', '/me/preferences', { token, body: { themePreference: 'light' } })).status, 200);
  });

  test('an outage refuses connections on the port for its time, then the same state answers again', async () => {
    const { accessToken: token } = await sim.login();
    const answer = await sim.call('POST', '/__sim/outage', { body: { ms: 400 } });
    assert.equal(answer.status, 200);
    const during = await rawCall('GET', '/me/profile', token);
    assert.equal(during.status, null);
    assert.match(during.error ?? '', /ECONNREFUSED|ECONNRESET|socket hang up/);
    const deadline = Date.now() + 5_000;
    let after = await rawCall('GET', '/me/profile', token);
    while (after.status === null && Date.now() < deadline) {
      await new Promise((done) => setTimeout(done, 50));
      after = await rawCall('GET', '/me/profile', token);
    }
    assert.deepEqual([after.status, after.complete], [200, true], 'the session made before the outage still works');
    assert.equal((await sim.call('POST', '/__sim/outage', { body: { ms: 0 } })).status, 400);
  });
});
