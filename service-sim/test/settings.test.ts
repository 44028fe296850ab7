// Profile and settings behaviour across calls, and forced failures for the UI's failure paths.
import assert from 'node:assert/strict';
import { beforeEach, test } from 'node:test';
import { useSim } from './helpers.js';

const sim = useSim();

beforeEach(async () => {
  await sim.call('POST', '/__sim/reset', { body: {} });
});

test('filling the profile lifts the withdrawal precondition field by field', async () => {
  const { accessToken: token } = await sim.login();
  const eligibility = async () => (await sim.call('GET', '/me/withdrawals/eligibility', { token })).body;
  await sim.call('PATCH', '/me/profile', { token, body: { firstName: '', lastName: '', nickname: '', dateOfBirth: '' } });
  assert.deepEqual((await eligibility()).missingProfileFields, ['firstName', 'lastName', 'nickname', 'dateOfBirth']);
  assert.equal((await eligibility()).profileComplete, false);

  const long = 'N'.repeat(80);
  const saved = await sim.call('PATCH', '/me/profile', { token, body: { firstName: long, lastName: 'Demo', nickname: 'dana', dateOfBirth: '1990-04-12' } });
  assert.equal(saved.status, 200);
  assert.equal(saved.body.profile.firstName, long);
  const after = await eligibility();
  assert.deepEqual([after.profileComplete, after.missingProfileFields], [true, []]);

  const tooLong = await sim.call('PATCH', '/me/profile', { token, body: { lastName: 'x'.repeat(81) } });
  assert.equal(tooLong.status, 400);
  assert.equal(tooLong.body.code, 'validation_failed');
  const badDate = await sim.call('PATCH', '/me/profile', { token, body: { dateOfBirth: '1990-02-30T00:00:00Z' } });
  assert.equal(badDate.status, 400);
});

test('a forced failure answers matching /api requests only, until cleared', async () => {
  const set = await sim.call('POST', '/__sim/failures', { body: { rules: [{ path: '/public/agreement/current' }, { method: 'patch', path: '/me/preferences', status: 500, code: 'internal_error', message: 'Boom.' }] } });
  assert.equal(set.status, 200);

  const terms = await sim.call('GET', '/public/agreement/current');
  assert.equal(terms.status, 503);
  assert.deepEqual(terms.body, { message: 'Service temporarily unavailable.', code: 'service_unavailable' });
  assert.equal((await sim.call('GET', '/public/agreement/privacy_policy')).status, 200);

  const { accessToken: token } = await sim.login();
  assert.equal((await sim.call('GET', '/me/preferences', { token })).status, 200);
  const patch = await sim.call('PATCH', '/me/preferences', { token, body: { themePreference: 'light' } });
  assert.deepEqual([patch.status, patch.body], [500, { message: 'Boom.', code: 'internal_error' }]);
  assert.equal((await sim.call('GET', '/me/preferences', { token })).body.themePreference, 'dark', 'a forced failure changes nothing');

  const log = await sim.call('GET', '/__sim/requests?path=/public/agreement/current');
  assert.deepEqual(log.body.items.map((r: { status: number }) => r.status), [503]);

  assert.equal((await sim.call('POST', '/__sim/failures', { body: { rules: [{ path: '/x', status: 200 }] } })).status, 400);
  await sim.call('POST', '/__sim/failures', { body: { rules: [{ path: '/public/settings', delayMs: 300 }] } });
  const started = Date.now();
  const slow = await sim.call('GET', '/public/settings');
  assert.equal(slow.status, 200);
  assert.ok(Date.now() - started >= 290, 'a delay-only rule answers late but normally');
  await sim.call('DELETE', '/__sim/failures');
  assert.equal((await sim.call('GET', '/public/agreement/current')).status, 200);
});

test('a password change ends the unlock token and a new login needs the new password', async () => {
  const { accessToken: token } = await sim.login();
  const unlock = await sim.unlock(token);
  const wrong = await sim.call('POST', '/me/security/change-password', { token, body: { currentPassword: 'nope-nope', newPassword: 'new-password-1' } });
  assert.deepEqual([wrong.status, wrong.body.code], [400, 'invalid_current_password']);
  const changed = await sim.call('POST', '/me/security/change-password', { token, body: { currentPassword: 'ravelbloom-demo', newPassword: 'new-password-1' } });
  assert.equal(changed.status, 200);
  const sensitive = await sim.call('DELETE', '/me/app-lock/webauthn/credentials/none', { token, unlock });
  assert.equal(sensitive.body.code, 'recent_unlock_required');
  await assert.rejects(sim.login(undefined, 'ravelbloom-demo'));
  await sim.login(undefined, 'new-password-1');
});
