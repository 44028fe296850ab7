// Behaviour across calls: dashboard figures follow taps, payments settle, withdrawals, waiting periods, tasks.
// Payments here are real transfers on the local chains.
import assert from 'node:assert/strict';
import { beforeEach, test } from 'node:test';
import { useSim } from './helpers.js';
import { authorize, chainsOf, payIntent } from './payer.js';

const sim = useSim({ chains: true });
let token = '';

beforeEach(async () => {
  await sim.call('POST', '/__sim/reset', { body: {} });
  token = (await sim.login()).accessToken;
});

const batch = (id: string, rawTapCount: number, declaredFingerCount = 2) => ({
  clientBatchId: id,
  rawTapCount,
  declaredFingerCount,
  clientStartedAt: '2026-01-01T00:00:00.000Z',
  clientEndedAt: '2026-01-01T00:00:10.000Z',
  clientDurationMs: 10_000,
});

test('taps lower the remaining hits and raise the points by the boosts', async () => {
  const before = (await sim.call('GET', '/me/dashboard', { token })).body;
  const session = await sim.call('POST', '/tap/sessions', { token, body: { mode: 'free', clientSessionId: 'web-1-a', appPlatform: 'web' } });
  assert.equal(session.body.mode, 'free');
  const result = await sim.call('POST', `/tap/sessions/${session.body.id}/batches`, { token, body: batch('b1', 40) });
  assert.equal(result.body.acceptedHits, 80, 'the demo account has a ×2 multiplier: each tap is two hits');
  assert.equal(result.body.pointsEarned, 80);
  const replay = await sim.call('POST', `/tap/sessions/${session.body.id}/batches`, { token, body: batch('b1', 40) });
  assert.deepEqual(replay.body, result.body, 'a repeated batch id counts once');
  const after = (await sim.call('GET', '/me/dashboard', { token })).body;
  assert.equal(Number(after.freeMode.remainingDailyHits), Number(before.freeMode.remainingDailyHits) - 80);
  assert.equal(Number(after.pointsByMode.free.available), Number(before.pointsByMode.free.available) + 80);
  assert.equal(after.pointsByMode.free.earnedToday, '80');
  assert.equal(after.premium.remainingDailyHits, before.premium.remainingDailyHits, 'premium capacity untouched');
});

test('finger claims beyond the active boosts are not honoured, and the daily allowance caps a batch', async () => {
  const session = (await sim.call('POST', '/tap/sessions', { token, body: { mode: 'free', clientSessionId: 'web-1-b', appPlatform: 'web' } })).body;
  const overclaim = await sim.call('POST', `/tap/sessions/${session.id}/batches`, { token, body: batch('b1', 50, 5) });
  assert.equal(overclaim.body.acceptedHits, 40, 'two real fingers of five declared, times two');
  const flood = await sim.call('POST', `/tap/sessions/${session.id}/batches`, { token, body: batch('b2', 600) });
  assert.equal(flood.body.acceptedHits, 460);
  assert.equal(flood.body.remainingDailyHits, '0');
  sim.advance(86_400_000);
  token = (await sim.login()).accessToken;
  assert.equal((await sim.call('GET', '/me/dashboard', { token })).body.freeMode.remainingDailyHits, '500', 'a new day restores the allowance');
});

test('the last premium taps complete the package', async () => {
  const dash = (await sim.call('GET', '/me/dashboard', { token })).body;
  const pkg = sim.running.sim.state.userPackages.find((p) => p.id === dash.premium.activePackage.id)!;
  pkg.usedTotalHits = pkg.totalAllowedHitsSnapshot - 30;
  const session = (await sim.call('POST', '/tap/sessions', { token, body: { mode: 'premium', userPackageId: pkg.id, clientSessionId: 'web-1-c', appPlatform: 'web' } })).body;
  const first = await sim.call('POST', `/tap/sessions/${session.id}/batches`, { token, body: batch('b1', 10) });
  assert.equal(first.body.packageCompleted, false);
  const last = await sim.call('POST', `/tap/sessions/${session.id}/batches`, { token, body: batch('b2', 20) });
  assert.equal(last.body.acceptedHits, 10);
  assert.equal(last.body.packageCompleted, true);
  const after = (await sim.call('GET', '/me/dashboard', { token })).body;
  assert.equal(after.premium.activePackage, null);
  const eligibility = (await sim.call('GET', '/me/withdrawals/eligibility', { token })).body;
  assert.ok(eligibility.packageSources.some((s: any) => s.sourceId === pkg.id && s.eligible));
  const restart = await sim.call('POST', '/tap/sessions', { token, body: { mode: 'premium', clientSessionId: 'web-1-d', appPlatform: 'web' } });
  assert.equal(restart.status, 409);
});

test('a reported payment is confirmed from the chain and activates the boost', async () => {
  const intent = (await sim.call('POST', '/purchase/boost', { token, body: { boostKey: 'multifinger_5', paymentTokenId: 'tok_usdt_bsc' } })).body;
  const early = await sim.call('POST', `/purchase/${intent.id}/submit`, { token, body: { txHash: `0x${'a'.repeat(64)}` } });
  assert.equal(early.body.code, 'purchase_wallet_not_authorized');
  const { accounts } = await chainsOf(sim);
  await authorize(sim, token, intent, accounts[0].privateKey);
  // An unknown hash stays under check: a submitted payment cannot be cancelled.
  const pending = await sim.call('POST', `/purchase/${intent.id}/submit`, { token, body: { txHash: `0x${'a'.repeat(64)}` } });
  assert.equal(pending.body.status, 'submitted');
  assert.equal((await sim.call('DELETE', `/purchase/${intent.id}`, { token })).status, 409, 'a submitted payment cannot be cancelled');
  await sim.call('POST', '/__sim/reset', { body: {} });
  token = (await sim.login()).accessToken;
  const fresh = (await sim.call('POST', '/purchase/boost', { token, body: { boostKey: 'multifinger_5', paymentTokenId: 'tok_usdt_bsc' } })).body;
  const paid = await payIntent(sim, token, fresh, accounts[0]);
  assert.equal(paid.settled.status, 'confirmed');
  const intents = (await sim.call('GET', '/payments/me', { token })).body;
  assert.equal(intents.find((i: any) => i.id === fresh.id).status, 'confirmed');
  const boosts = (await sim.call('GET', '/me/dashboard', { token })).body.activeBoosts;
  assert.ok(boosts.some((b: any) => b.category === 'multifinger' && b.effectValueSnapshot === '5'));
  const history = (await sim.call('GET', '/me/history?type=boosts', { token })).body.items;
  assert.equal(history[0].txHash, paid.txHash.toLowerCase());
});

test('a package downgrade applies at once and refunds the difference, but needs a withdrawal wallet', async () => {
  const unlock = await sim.unlock(token);
  sim.running.sim.state.users.get('usr_000001')!.withdrawalWallet.address = null;
  const refused = await sim.call('POST', '/purchase/package', { token, unlock, body: { packageKey: 'starter' } });
  assert.equal(refused.status, 409);
  assert.match(refused.body.code, /^purchase_/);
  assert.match(refused.body.message, /withdrawal wallet/i);
  sim.running.sim.state.users.get('usr_000001')!.withdrawalWallet.address = `0x${'3'.repeat(40)}`;
  const changed = (await sim.call('POST', '/purchase/package', { token, unlock, body: { packageKey: 'starter' } })).body;
  assert.equal(changed.action, 'changed');
  assert.equal(changed.withdrawalRequest.amountUsdt, '400');
  assert.equal((await sim.call('GET', '/me/dashboard', { token })).body.premium.activePackage.nameSnapshot, 'Starter');
  const withdrawals = (await sim.call('GET', '/me/withdrawals', { token })).body.items;
  assert.equal(withdrawals[0].sourceType, 'package_downgrade_refund');
});

test('a withdrawal with a fee waits for the fee payment', async () => {
  await sim.call('POST', '/__sim/config', { body: { withdrawalFeeUsdt: '1.5' } });
  const unlock = await sim.unlock(token);
  const eligibility = (await sim.call('GET', '/me/withdrawals/eligibility', { token })).body;
  assert.equal(eligibility.withdrawalFeeUsdt, '1.5');
  const source = eligibility.freeRewardSources[0];
  assert.equal(source.eligible, true);
  const created = (await sim.call('POST', '/me/withdrawals', { token, unlock, body: { sourceType: source.sourceType, sourceId: source.sourceId, paymentTokenId: 'tok_usdt_eth' } })).body;
  assert.equal(created.action, 'fee_payment_required');
  assert.equal(created.paymentIntent.targetType, 'withdrawal_fee');
  assert.equal(created.paymentIntent.chainConfig.chainId, 1);
  assert.equal((await sim.call('GET', '/me/withdrawals', { token })).body.items.length, 0);
  const { accounts } = await chainsOf(sim);
  assert.equal((await payIntent(sim, token, created.paymentIntent, accounts[1])).settled.status, 'confirmed');
  const list = (await sim.call('GET', '/me/withdrawals', { token })).body.items;
  assert.equal(list.length, 1);
  assert.equal(list[0].sourceType, 'free_mode_reward');
  assert.equal((await sim.call('GET', '/me/dashboard', { token })).body.pointsByMode.free.available, '0');
});

test('changing the withdrawal address waits for the waiting period; two-factor codes are checked', async () => {
  const unlock = await sim.unlock(token);
  const requested = (await sim.call('POST', '/me/withdrawal-wallet/change-request', { token, unlock, body: { walletAddress: `0x${'4'.repeat(40)}`, chainKey: 'ethereum' } })).body;
  assert.equal(requested.action, 'pending');
  assert.notEqual(requested.walletAddress, `0x${'4'.repeat(40)}`);
  const second = await sim.call('POST', '/me/withdrawal-wallet/change-request', { token, unlock, body: { walletAddress: `0x${'5'.repeat(40)}` } });
  assert.equal(second.body.code, 'wallet_change_pending');
  const invalid = await sim.call('POST', '/me/withdrawal-wallet/change-request', { token, unlock, body: { walletAddress: '0x1234' } });
  assert.equal(invalid.status, 400);
  sim.advance(48 * 3_600_000 + 1000);
  token = (await sim.login()).accessToken;
  const wallet = (await sim.call('GET', '/me/withdrawal-wallet', { token })).body;
  assert.equal(wallet.walletAddress, `0x${'4'.repeat(40)}`);
  assert.equal(wallet.walletChainKey, 'ethereum');
  assert.equal(wallet.pendingRequest, null);
});

test('a task claim needs its view token and the viewing time; a group bonus follows its tasks', async () => {
  const withoutView = await sim.call('POST', '/tasks/task_follow/claim', { token, body: {} });
  assert.equal(withoutView.body.code, 'task_view_required');
  const view = (await sim.call('POST', '/tasks/task_follow/view', { token, body: {} })).body;
  assert.equal(view.requiredViewSeconds, 10);
  const early = await sim.call('POST', '/tasks/task_follow/claim', { token, body: { viewToken: view.viewToken } });
  assert.equal(early.body.code, 'task_view_incomplete');
  sim.advance(10_000);
  assert.equal((await sim.call('POST', '/tasks/task_follow/claim', { token, body: { viewToken: view.viewToken } })).status, 200);
  const again = await sim.call('POST', '/tasks/task_follow/view', { token, body: {} });
  assert.equal(again.status, 409, 'a one-time task is done');
  const groups = (await sim.call('GET', '/me/task-groups', { token })).body;
  assert.equal(groups[0].allCompleted, true);
  const history = (await sim.call('GET', '/me/history?type=tasks', { token })).body.items;
  assert.ok(history.some((h: any) => /Getting Started/.test(h.title)));
  const tasks = (await sim.call('GET', '/tasks', { token })).body;
  const daily = tasks.find((t: any) => t.id === 'task_daily');
  assert.equal(daily.claimableNow, true);
});

test('a claim answers a view of this task that was kept open: other tasks\' and used tokens fail', async () => {
  const other = (await sim.call('POST', '/tasks/task_follow/view', { token, body: {} })).body.viewToken;
  const view = (await sim.call('POST', '/tasks/task_daily/view', { token, body: {} })).body;
  assert.equal(view.requiredViewSeconds, 5);
  sim.advance(10_000);
  const before = (await sim.call('GET', '/me/dashboard', { token })).body;
  const cases = [
    [{}, 'task_view_required'],
    [{ viewToken: 'tv_made_up' }, 'task_view_invalid'],
    [{ viewToken: other }, 'task_view_invalid'],
  ] as const;
  for (const [body, code] of cases) {
    const refused = await sim.call('POST', '/tasks/task_daily/claim', { token, body });
    assert.deepEqual([refused.status, refused.body.code], [400, code], JSON.stringify(body));
  }
  const claimed = await sim.call('POST', '/tasks/task_daily/claim', { token, body: { viewToken: view.viewToken } });
  assert.equal(claimed.status, 200);
  const after = (await sim.call('GET', '/me/dashboard', { token })).body;
  assert.equal(Number(after.points.available), Number(before.points.available) + 20);
  assert.equal(after.tasks.completedTotal, before.tasks.completedTotal + 1);

  // Repeatable: the cooldown blocks a new view and the old token, and then it ends.
  const cooling = (await sim.call('GET', '/tasks', { token })).body.find((t: any) => t.id === 'task_daily');
  assert.deepEqual([cooling.claimableNow, cooling.cooldownRemainingSeconds], [false, 86_400]);
  assert.equal((await sim.call('POST', '/tasks/task_daily/view', { token, body: {} })).body.code, 'task_not_claimable');
  assert.equal((await sim.call('POST', '/tasks/task_daily/claim', { token, body: { viewToken: view.viewToken } })).body.code, 'task_cooldown');
  sim.advance(86_400_000);
  token = (await sim.login()).accessToken;
  const reused = await sim.call('POST', '/tasks/task_daily/claim', { token, body: { viewToken: view.viewToken } });
  assert.equal(reused.body.code, 'task_view_invalid', 'a view pays once');
});

test('a task without a viewing time still needs a view, and a frozen account cannot open one', async () => {
  await sim.call('POST', '/__sim/tasks', { body: { id: 'task_now', title: 'Quick look', linkUrl: 'https://example.test/now', rewardPoints: 5 } });
  assert.equal((await sim.call('POST', '/tasks/task_now/claim', { token, body: {} })).body.code, 'task_view_required');
  const view = (await sim.call('POST', '/tasks/task_now/view', { token, body: {} })).body;
  assert.equal(view.requiredViewSeconds, 0);
  assert.equal((await sim.call('POST', '/tasks/task_now/claim', { token, body: { viewToken: view.viewToken } })).status, 200);
  await sim.call('POST', '/__sim/users/status', { body: { email: 'demo@ravelbloom.example', status: 'frozen' } });
  const frozen = await sim.call('POST', '/tasks/task_video/view', { token, body: {} });
  assert.deepEqual([frozen.status, frozen.body.code], [403, 'account_frozen']);
});

/** Registers a user with the demo's code, verifies the email and signs in. */
async function invite(nickname: string): Promise<string> {
  const email = `${nickname}@example.test`;
  const registered = await sim.call('POST', '/auth/register', { body: { email, nickname, password: `${nickname}-pass`, referralCode: 'demo2026', agreementAccepted: true, agreementVersionKey: 'user-agreement-2026-01' } });
  assert.equal(registered.status, 201);
  const [mail] = (await sim.call(`GET`, `/__sim/mailbox?to=${email}`)).body.messages;
  await sim.call('POST', '/auth/verify-email', { body: { token: new URL(mail.link).searchParams.get('token') } });
  return (await sim.login(email, `${nickname}-pass`)).accessToken;
}

async function buyStarter(buyer: string, accountIndex: number) {
  const intent = (await sim.call('POST', '/purchase/package', { token: buyer, body: { packageKey: 'starter', paymentTokenId: 'tok_usdt_bsc' } })).body.paymentIntent;
  const { accounts } = await chainsOf(sim);
  await payIntent(sim, buyer, intent, accounts[accountIndex]);
  assert.equal((await sim.call('GET', `/purchase/${intent.id}`, { token: buyer })).body.status, 'confirmed');
}

test('registration through a referral link shows up in the referrer\'s list', async () => {
  await sim.call('POST', '/auth/register', { body: { email: 'friend@example.test', nickname: 'friend', password: 'friend-pass', referralCode: 'demo2026', agreementAccepted: true, agreementVersionKey: 'user-agreement-2026-01' } });
  const referrals = (await sim.call('GET', '/me/referrals', { token })).body;
  assert.equal(referrals.totalInvited, 3);
  const friend = referrals.invited.find((i: any) => i.invitedUser.nickname === 'friend');
  assert.equal(friend.emailVerifiedAt, null);
  const [mail] = (await sim.call('GET', '/__sim/mailbox?to=friend@example.test')).body.messages;
  assert.match(mail.link, /^http:\/\/127\.0\.0\.1:\d+\/verify-email\?token=/);
});

test('invited users qualify by verifying and buying a package; the milestone pays once when reached', async () => {
  const before = (await sim.call('GET', '/me/referrals', { token })).body;
  assert.deepEqual([before.totalInvited, before.qualifiedInvited, before.packageQualifiedInvited], [2, 2, 1]);
  assert.deepEqual(before.milestoneRules.map((r: any) => [r.threshold, r.currentMilestoneProgress, r.completedMilestones]), [[3, 1, 0]]);
  const points = async () => Number((await sim.call('GET', '/me/dashboard', { token })).body.points.available);
  const startPoints = await points();

  await buyStarter(await invite('ada'), 2);
  const ada = (await sim.call('GET', '/me/referrals', { token })).body.invited.find((i: any) => i.invitedUser.nickname === 'ada');
  assert.deepEqual([ada.status, ada.packagePurchaseQualifiedCount, Boolean(ada.emailVerifiedAt)], ['qualified', 1, true]);
  assert.equal(await points(), startPoints, 'two of three: nothing paid yet');

  await buyStarter(await invite('bea'), 3);
  const after = (await sim.call('GET', '/me/referrals', { token })).body;
  assert.deepEqual(after.milestoneRules.map((r: any) => [r.currentMilestoneProgress, r.completedMilestones, r.packageQualifiedInvited]), [[0, 1, 3]]);
  assert.equal(await points(), startPoints + 500);
  const history = (await sim.call('GET', '/me/history?type=referrals', { token })).body.items;
  assert.equal(history.filter((h: any) => /Referral Milestone/.test(h.title)).length, 1);
});

test('a milestone rule without a positive threshold is never reached', async () => {
  sim.running.sim.state.referralMilestones.push({ id: 'ms_zero', title: '', description: null, threshold: 0, rewardText: 'nothing', rewardPoints: 9 });
  const rules = (await sim.call('GET', '/me/referrals', { token })).body.milestoneRules;
  assert.deepEqual(rules.map((r: any) => [r.threshold, r.currentMilestoneProgress, r.completedMilestones]), [[3, 1, 0], [0, 0, 0]]);
});

test('a post published through the control API reaches the feeds, the unread count and the notifications', async () => {
  const before = (await sim.call('GET', '/announcements/unread-count', { token })).body.count;
  const { id } = (await sim.call('POST', '/__sim/announcements', { body: { title: 'Fresh news', content: 'Body text', isPinned: true, notify: true } })).body;
  assert.equal((await sim.call('GET', '/announcements/unread-count', { token })).body.count, before + 1);
  const pinned = (await sim.call('GET', '/public/announcements/pinned')).body;
  assert.equal(pinned.id, id);
  assert.equal(pinned.position, 0, 'the newest post comes first');
  const notes = (await sim.call('GET', '/me/notifications?readStatus=unread', { token })).body.items;
  const note = notes.find((n: any) => n.announcementId === id);
  assert.equal(note.payloadJson.announcementId, id);
  await sim.call('POST', `/announcements/${id}/read`, { token, body: {} });
  const after = (await sim.call('GET', '/me/notifications?readStatus=unread', { token })).body.items;
  assert.equal(after.some((n: any) => n.announcementId === id), false, 'reading the post settles its notification');
});
