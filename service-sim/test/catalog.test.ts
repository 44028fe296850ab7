// Package and boost eligibility: why a purchase is blocked, which open payment blocks it, and
// the package changes an active package allows.
import assert from 'node:assert/strict';
import { beforeEach, test } from 'node:test';
import { confirmIntent } from '../src/payments.js';
import { useSim } from './helpers.js';

const sim = useSim();
let token = '';

async function freshUser(email: string) {
  await sim.call('POST', '/__sim/users', { body: { email, password: 'catalog-pass-1', verified: true } });
  return (await sim.login(email, 'catalog-pass-1')).accessToken;
}

const packages = async (t: string) => (await sim.call('GET', '/client/packages', { token: t })).body;
const boost = async (t: string, key: string) =>
  (await sim.call('GET', '/client/boosts', { token: t })).body.items.find((b: any) => b.key === key);

/** Payments are checked on a chain elsewhere; here an intent is moved straight to the state under test. */
function intentOf(id: string) {
  const intent = sim.running.sim.state.paymentIntents.find((i) => i.id === id);
  if (!intent) throw new Error(`no intent ${id}`);
  return intent;
}

function markSubmitted(id: string, hashDigit: string) {
  Object.assign(intentOf(id), { status: 'submitted', submittedTxHash: `0x${hashDigit.repeat(64)}`, submittedAt: sim.running.sim.iso() });
}

beforeEach(async () => {
  await sim.call('POST', '/__sim/reset', { body: {} });
  token = await freshUser('buyer@ravelbloom.example');
});

test('a package payment blocks a second one: pending, then being verified, and its id travels with the refusal', async () => {
  const fresh = await packages(token);
  assert.deepEqual(fresh.purchaseEligibility, { canBuyPackage: true, reason: null, existingPaymentIntent: null });
  assert.equal(fresh.activeUserPackage, null);

  const created = await sim.call('POST', '/purchase/package', { token, body: { packageKey: 'starter', paymentTokenId: 'tok_usdt_bsc' } });
  assert.equal(created.body.action, 'payment_required');
  const intentId = created.body.paymentIntent.id;
  const pending = (await packages(token)).purchaseEligibility;
  assert.deepEqual([pending.canBuyPackage, pending.reason, pending.existingPaymentIntent.id], [false, 'pending_payment_exists', intentId]);

  const second = await sim.call('POST', '/purchase/package', { token, body: { packageKey: 'elite', paymentTokenId: 'tok_usdt_bsc' } });
  assert.equal(second.status, 409);
  assert.equal(second.body.existingPaymentIntentId, intentId);

  markSubmitted(intentId, 'a');
  assert.equal((await packages(token)).purchaseEligibility.reason, 'package_payment_being_verified');
});

test('a custom amount must be a number inside the plan range', async () => {
  for (const customAmount of ['2000', 1000, 200001]) {
    const refused = await sim.call('POST', '/purchase/package', { token, body: { packageKey: 'custom', customAmount, paymentTokenId: 'tok_usdt_bsc' } });
    assert.equal(refused.status, 400, `amount ${JSON.stringify(customAmount)}`);
  }
  const accepted = await sim.call('POST', '/purchase/package', { token, body: { packageKey: 'custom', customAmount: 2500.5, paymentTokenId: 'tok_usdt_bsc' } });
  assert.equal(accepted.body.paymentIntent.expectedAmount, '2500.5');
});

test('an upgrade asks for identity and costs the difference; the same amount is refused', async () => {
  // The demo account holds Premium (500 USDT).
  const demo = (await sim.login()).accessToken;
  assert.equal((await packages(demo)).purchaseEligibility.reason, 'active_package_exists');
  const unconfirmed = await sim.call('POST', '/purchase/package', { token: demo, body: { packageKey: 'elite', paymentTokenId: 'tok_usdt_bsc' } });
  assert.equal(unconfirmed.status, 403);
  const unlock = await sim.unlock(demo);
  const same = await sim.call('POST', '/purchase/package', { token: demo, unlock, body: { packageKey: 'premium', paymentTokenId: 'tok_usdt_bsc' } });
  assert.equal(same.status, 409);
  const upgrade = await sim.call('POST', '/purchase/package', { token: demo, unlock, body: { packageKey: 'elite', paymentTokenId: 'tok_usdt_bsc' } });
  assert.deepEqual([upgrade.body.paymentIntent.packageChangeKind, upgrade.body.paymentIntent.expectedAmount], ['upgrade', '500']);
});

test('boost eligibility per category: an open payment, then an equal or stronger active boost', async () => {
  const created = await sim.call('POST', '/purchase/boost', { token, body: { boostKey: 'multifinger_2', paymentTokenId: 'tok_usdt_bsc' } });
  const intentId = created.body.id;
  const five = await boost(token, 'multifinger_5');
  assert.deepEqual([five.purchaseEligibility.canBuy, five.purchaseEligibility.reason, five.purchaseEligibility.existingPaymentIntent.id], [false, 'boost_payment_pending', intentId]);
  assert.equal((await boost(token, 'multiplier_x2')).purchaseEligibility.canBuy, true, 'another category is not blocked');
  const second = await sim.call('POST', '/purchase/boost', { token, body: { boostKey: 'multifinger_5', paymentTokenId: 'tok_usdt_bsc' } });
  assert.deepEqual([second.status, second.body.existingPaymentIntentId], [409, intentId]);

  markSubmitted(intentId, 'b');
  assert.equal((await boost(token, 'multifinger_5')).purchaseEligibility.reason, 'boost_payment_being_verified');
  confirmIntent(sim.running.sim, intentOf(intentId));

  const two = await boost(token, 'multifinger_2');
  assert.deepEqual([two.purchaseEligibility.canBuy, two.purchaseEligibility.reason, two.purchaseEligibility.existingPaymentIntent], [false, 'equal_or_stronger_boost_active', null]);
  const again = await sim.call('POST', '/purchase/boost', { token, body: { boostKey: 'multifinger_2', paymentTokenId: 'tok_usdt_bsc' } });
  assert.equal(again.status, 409);
  assert.match(again.body.code, /^purchase_/);
  assert.equal((await boost(token, 'multifinger_5')).purchaseEligibility.canBuy, true, 'a stronger boost stays on sale');
});
