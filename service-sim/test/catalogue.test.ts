// Every operation of the endpoint catalogue, at its method and path, answered with the fields the client reads.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { base32Decode, totp } from '../src/totp.js';
import { DEMO_PASSWORD, useSim, type TestSim } from './helpers.js';
import { signedAuthorization } from './payer.js';

interface Row {
  method: string;
  path: string | ((ids: Ids) => string);
  body?: unknown | ((ids: Ids) => unknown);
  /** "user": bearer token; "unlock": bearer plus a fresh unlock token. */
  auth?: 'user' | 'unlock';
  status?: number;
  fields?: string[];
  /** Runs before the call (move the clock, read the mailbox). */
  prepare?: (ids: Ids, sim: TestSim) => void | Promise<void>;
  check?: (body: any, ids: Ids) => void;
}

type Ids = Record<string, any>;

/** Reads a dotted path; numeric parts index arrays. The member must exist (null counts as present). */
function fieldAt(value: any, path: string): { present: boolean; value: any } {
  let current = value;
  for (const part of path.split('.')) {
    if (current === null || typeof current !== 'object' || !(part in current)) return { present: false, value: undefined };
    current = current[part];
  }
  return { present: true, value: current };
}

const sim = useSim();
const ids: Ids = {};
const mailTo = (kind: string, to: string) => sim.running.sim.state.mailbox.filter((m) => m.kind === kind && m.to === to).at(-1)!.token;
const codeFor = (secret: string) => totp(base32Decode(secret), sim.running.sim.now());

const post = (n: number) => `items.0.${['id', 'title', 'content', 'summary', 'importance', 'isPinned', 'isRead', 'coverImageUrl', 'actionType', 'actionLabel', 'actionValue', 'reactionOptions', 'reactionCounts', 'viewerReaction', 'likeCount', 'dislikeCount', 'views', 'publishedAt', 'createdAt'][n]}`;
const POST_FIELDS = Array.from({ length: 19 }, (_, n) => post(n));

const rows: Row[] = [
  // Sign-in and account access
  { method: 'POST', path: '/auth/register', status: 201, body: { email: 'new@example.test', nickname: 'newbie', password: 'long-password', referralCode: 'DEMO2026', agreementAccepted: true, agreementVersionKey: 'user-agreement-2026-01' }, fields: ['message'] },
  { method: 'POST', path: '/auth/resend-verification', body: { email: 'new@example.test' }, fields: ['message'] },
  { method: 'POST', path: '/auth/verify-email', body: () => ({ token: mailTo('verify_email', 'new@example.test') }), fields: ['message'] },
  { method: 'POST', path: '/auth/forgot-password', body: { email: 'new@example.test' }, fields: ['message'] },
  { method: 'POST', path: '/auth/reset-password', body: () => ({ token: mailTo('reset_password', 'new@example.test'), newPassword: 'another-password' }), fields: ['message'] },
  { method: 'POST', path: '/auth/login', body: { email: 'new@example.test', password: 'another-password', useRefreshCookie: false }, fields: ['accessToken', 'refreshToken', 'user.id', 'user.status'] },

  // Public content
  { method: 'GET', path: '/public/agreement/current', fields: ['agreement.key', 'agreement.title', 'agreement.content', 'agreement.displayUpdatedDate', 'agreement.updatedAt'] },
  { method: 'GET', path: '/public/agreement/privacy_policy', fields: ['agreement.title', 'agreement.content', 'agreement.updatedAt'] },
  {
    method: 'GET', path: '/public/cms?locale=en&keys=help_page%2Cabout_page', fields: ['0.key', '0.title', '0.content'],
    check: (body) => assert.deepEqual(body.map((e: any) => e.key), ['help_page', 'about_page']),
  },
  { method: 'GET', path: '/public/cms', check: (body) => assert.ok(body.some((e: any) => e.key === 'desktop.update.latest_version')) },
  { method: 'GET', path: '/public/maintenance', fields: ['enabled', 'message'] },
  { method: 'GET', path: '/public/settings', fields: ['0.key', '0.valueJson'] },
  { method: 'GET', path: '/public/community/stats', fields: ['usersTotal', 'onlineNow', 'showUsersTotal', 'showOnlineNow'] },
  { method: 'GET', path: '/public/announcements?page=1&pageSize=12', fields: [...POST_FIELDS, 'page', 'pageSize', 'pageCount'] },
  { method: 'GET', path: '/public/announcements/pinned', fields: ['id', 'title', 'isPinned', 'position'] },
  { method: 'GET', path: '/public/announcements/ann_welcome', fields: ['id', 'content', 'views'] },

  // Profile, security and app lock
  { method: 'GET', path: '/me/profile', auth: 'user', fields: ['user.id', 'user.status', 'user.displayNickname', 'user.username', 'user.nickname', 'user.email', 'user.emailVerifiedAt', 'profile.firstName', 'profile.lastName', 'profile.nickname', 'profile.dateOfBirth'] },
  { method: 'PATCH', path: '/me/profile', auth: 'user', body: { firstName: 'Dana', lastName: 'Demo', nickname: 'Dana', dateOfBirth: '1990-04-12' }, fields: ['user.id', 'profile.dateOfBirth'] },
  { method: 'GET', path: '/me/security', auth: 'user', fields: ['twoFactor.enabled', 'twoFactor.lastUsedAt'] },
  { method: 'POST', path: '/me/security/change-password', auth: 'user', body: { currentPassword: DEMO_PASSWORD, newPassword: DEMO_PASSWORD }, fields: ['message'] },
  { method: 'GET', path: '/me/preferences', auth: 'user', fields: ['themePreference', 'languagePreference', 'notificationPreference.inApp', 'notificationPreference.email', 'supportedLanguages.0.code', 'supportedLanguages.0.label', 'preferredTapMode'] },
  { method: 'PATCH', path: '/me/preferences', auth: 'user', body: { themePreference: 'light', languagePreference: 'en', notificationPreference: { inApp: true, email: false } }, check: (b) => assert.equal(b.notificationPreference.email, false) },
  { method: 'PATCH', path: '/me/preferences', auth: 'user', body: { preferredTapMode: 'premium' }, check: (b) => assert.equal(b.themePreference, 'light') },
  {
    method: 'POST', path: '/me/security/2fa/setup', auth: 'user', body: {}, fields: ['qrCodeDataUrl', 'secret'],
    check: (b: any, i: Ids) => {
      assert.match(b.qrCodeDataUrl, /^data:image\/png;base64,[A-Za-z0-9+/]+=*$/);
      i.secret = b.secret;
    },
  },
  { method: 'POST', path: '/me/security/2fa/confirm', auth: 'user', body: (i: Ids) => ({ code: codeFor(i.secret) }) },
  { method: 'GET', path: '/me/security', auth: 'user', check: (b) => assert.equal(b.twoFactor.enabled, true) },
  {
    method: 'POST', path: '/auth/login', body: { email: 'demo@ravelbloom.example', password: DEMO_PASSWORD, useRefreshCookie: false }, fields: ['requiresTwoFactor', 'challengeId'],
    check: (b: any, i: Ids) => {
      assert.equal('accessToken' in b, false);
      i.challengeId = b.challengeId;
    },
  },
  { method: 'POST', path: '/auth/login/2fa', prepare: (_, s) => s.advance(30_000), body: (i: Ids) => ({ challengeId: i.challengeId, code: codeFor(i.secret), useRefreshCookie: false }), fields: ['accessToken', 'refreshToken', 'user.id'] },
  { method: 'POST', path: '/me/security/2fa/disable', auth: 'user', prepare: (_, s) => s.advance(30_000), body: (i: Ids) => ({ code: codeFor(i.secret) }) },
  { method: 'GET', path: '/me/app-lock/status', auth: 'user', fields: ['credentials.0.id', 'credentials.0.name'] },
  { method: 'POST', path: '/me/app-lock/password-unlock', auth: 'user', body: { password: DEMO_PASSWORD }, fields: ['unlockToken', 'expiresAt'] },
  { method: 'POST', path: '/me/app-lock/webauthn/registration/options', auth: 'unlock', body: {}, fields: ['challenge', 'rp.name', 'user.id'] },
  { method: 'POST', path: '/me/app-lock/webauthn/registration/verify', auth: 'unlock', body: { response: { id: 'x', response: { clientDataJSON: 'e30' } }, deviceName: 'Desk' }, status: 400 },
  { method: 'POST', path: '/me/app-lock/webauthn/authentication/options', auth: 'user', body: {}, fields: ['challenge', 'allowCredentials'] },
  { method: 'POST', path: '/me/app-lock/webauthn/authentication/verify', auth: 'user', body: { response: {} }, status: 400 },
  { method: 'DELETE', path: '/me/app-lock/webauthn/credentials/pk_old_laptop', auth: 'unlock', fields: ['credentials'], check: (b) => assert.deepEqual(b.credentials, []) },

  // Dashboard and earning status
  {
    method: 'GET', path: '/me/dashboard', auth: 'user',
    fields: [
      'points.available', 'points.totalEarned', 'points.earnedToday', 'pointsByMode.free.available', 'pointsByMode.premium.earnedToday',
      'tasks.completedTotal', 'statistics.totalReferrals', 'statistics.totalPackageEarnedUsdt', 'statistics.totalPackageSpentUsdt', 'statistics.accountCreatedAt',
      'freeMode.isEnabled', 'freeMode.dailyHits', 'freeMode.remainingDailyHits', 'premium.remainingDailyHits', 'premium.remainingTotalHits',
      'premium.activePackage.id', 'premium.activePackage.nameSnapshot', 'premium.activePackage.amountUsdtSnapshot', 'premium.activePackage.interestPercentSnapshot',
      'premium.activePackage.status', 'premium.activePackage.dailyAllowedHitsSnapshot', 'premium.activePackage.totalAllowedHitsSnapshot', 'premium.activePackage.maturesAt',
      'activeBoosts.0.id', 'activeBoosts.0.nameSnapshot', 'activeBoosts.0.category', 'activeBoosts.0.effectValueSnapshot', 'profile.nickname',
    ],
    check: (b: any, i: Ids) => {
      assert.equal(typeof b.premium.remainingTotalHits, 'string');
      assert.equal(typeof b.freeMode.remainingDailyHits, 'string');
      i.packageId = b.premium.activePackage.id;
    },
  },
  { method: 'GET', path: '/me/free-mode/status', auth: 'user', fields: ['isEnabled', 'dailyHits', 'remainingDailyHits'] },
  { method: 'GET', path: '/me/packages/active', auth: 'user', fields: ['activePackage.id'] },
  { method: 'GET', path: '/me/packages', auth: 'user', fields: ['items.0.id'] },
  { method: 'GET', path: '/me/boosts/active', auth: 'user', fields: ['items.0.category'] },
  { method: 'GET', path: '/me/boosts', auth: 'user', fields: ['items.0.id'] },

  // Tap to earn
  { method: 'POST', path: '/tap/sessions', auth: 'user', body: (i: Ids) => ({ mode: 'premium', userPackageId: i.packageId, clientSessionId: 'web-1-abc', appPlatform: 'web' }), fields: ['id', 'mode'], check: (b: any, i: Ids) => (i.tapSession = b.id) },
  {
    method: 'POST', path: (i: Ids) => `/tap/sessions/${i.tapSession}/batches`, auth: 'user',
    body: { clientBatchId: 'web-batch-1', rawTapCount: 10, declaredFingerCount: 2, clientStartedAt: '2026-01-01T00:00:00.000Z', clientEndedAt: '2026-01-01T00:00:02.000Z', clientDurationMs: 2000 },
    fields: ['packageCompleted'], check: (b) => assert.equal(b.packageCompleted, false),
  },

  // Packages, boosts and payments
  {
    method: 'GET', path: '/client/packages', auth: 'user',
    fields: ['items.0.id', 'items.0.key', 'items.0.name', 'items.0.shortDescription', 'items.0.isCustom', 'items.0.fixedAmountUsdt', 'items.0.sortOrder', 'items.0.durationDays', 'items.0.dailyAllowedHits', 'items.0.interestPercent', 'items.0.accentColor', 'items.0.badgeIconName',
      'purchaseEligibility.canBuyPackage', 'purchaseEligibility.reason', 'purchaseEligibility.existingPaymentIntent',
      'activeUserPackage.nameSnapshot', 'activeUserPackage.amountUsdtSnapshot', 'activeUserPackage.interestPercentSnapshot', 'activeUserPackage.status', 'activeUserPackage.dailyAllowedHitsSnapshot', 'activeUserPackage.totalAllowedHitsSnapshot', 'activeUserPackage.type', 'activeUserPackage.customAmountUsdt', 'activeUserPackage.packagePlanId'],
    check: (b) => {
      const custom = b.items.find((p: any) => p.isCustom);
      for (const name of ['customMinAmountUsdt', 'customMaxAmountUsdt', 'customBandsJson']) assert.ok(name in custom, name);
      assert.equal(typeof custom.customBandsJson[0].dailyHitsPer1000Usdt, 'number');
    },
  },
  { method: 'GET', path: '/client/boosts', auth: 'user', fields: ['items.0.id', 'items.0.key', 'items.0.name', 'items.0.shortDescription', 'items.0.category', 'items.0.priceUsdt', 'items.0.sortOrder', 'items.0.durationDays', 'items.0.accentColor', 'items.0.imageIconName', 'items.0.purchaseEligibility.canBuy', 'items.0.purchaseEligibility.reason', 'items.0.purchaseEligibility.existingPaymentIntent', 'activeBoosts.0.id', 'activeBoosts.0.nameSnapshot', 'activeBoosts.0.category', 'activeBoosts.0.expiresAt', 'activeBoosts.0.effectValueSnapshot'] },
  { method: 'GET', path: '/client/payment-methods', auth: 'user', fields: ['items.0.token.id', 'items.0.token.symbol', 'items.0.chain.chainKey', 'items.0.chain.chainId', 'items.0.chain.chainName'] },
  {
    method: 'POST', path: '/purchase/boost', auth: 'user', body: { boostKey: 'multiplier_x3', paymentTokenId: 'tok_usdt_bsc' },
    fields: ['id', 'status', 'expiresAt', 'submittedTxHash', 'targetType', 'expectedAmount', 'token.symbol', 'token.decimals', 'chainConfig.chainId', 'chainConfig.chainName', 'chainConfig.chainKey', 'chainConfig.nativeCurrencyName', 'chainConfig.nativeCurrencySymbol', 'chainConfig.nativeCurrencyDecimals', 'chainConfig.rpcUrl', 'chainConfig.blockExplorerUrl', 'rpcUrlSnapshot', 'recipientWalletSnapshot', 'tokenContractSnapshot'],
    check: (b: any, i: Ids) => {
      assert.equal(b.chainConfig.chainId, 56);
      i.boostIntent = b.id;
      i.boostIntentView = b;
    },
  },
  { method: 'GET', path: (i: Ids) => `/purchase/${i.boostIntent}`, auth: 'user', fields: ['id', 'status', 'expectedAmount'] },
  {
    method: 'POST', path: (i: Ids) => `/purchase/${i.boostIntent}/authorize-wallet`, auth: 'user',
    prepare: async (i: Ids) => {
      i.authorization = await signedAuthorization(i.boostIntentView);
    },
    body: (i: Ids) => i.authorization,
  },
  { method: 'POST', path: (i: Ids) => `/purchase/${i.boostIntent}/submit`, auth: 'user', body: { txHash: `0x${'12'.repeat(32)}` }, check: (b) => assert.equal(b.status, 'submitted') },
  { method: 'GET', path: '/payments/me', auth: 'user', fields: ['0.id', '0.status', '0.expiresAt'] },
  { method: 'POST', path: (i: Ids) => `/payments/${i.boostIntent}/verify`, auth: 'user', body: {}, fields: ['status'] },
  {
    method: 'POST', path: '/purchase/package', auth: 'unlock', body: { packageKey: 'elite', paymentTokenId: 'tok_usdt_bsc' }, fields: ['action', 'paymentIntent.id', 'paymentIntent.packageChangeKind'],
    check: (b: any, i: Ids) => {
      assert.equal(b.paymentIntent.packageChangeKind, 'upgrade');
      assert.equal(b.paymentIntent.expectedAmount, '500');
      i.packageIntent = b.paymentIntent.id;
    },
  },
  { method: 'DELETE', path: (i: Ids) => `/purchase/${i.packageIntent}`, auth: 'user', check: (b) => assert.equal(b.status, 'cancelled') },

  // Tasks
  { method: 'GET', path: '/tasks', auth: 'user', fields: ['0.id', '0.title', '0.description', '0.linkUrl', '0.isRepeatable', '0.latestClaim', '0.cooldownRemainingSeconds', '0.claimableNow', '0.displayRewardText', '0.rewardType', '0.actionLabel'] },
  { method: 'GET', path: '/me/task-groups', auth: 'user', fields: ['0.group.id', '0.group.name', '0.group.description', '0.requiredTaskCount', '0.totalTasks', '0.completedCount', '0.allCompleted', '0.rewards.0.displayRewardText', '0.rewards.0.rewardType'] },
  { method: 'POST', path: '/tasks/task_daily/view', auth: 'user', body: {}, fields: ['viewToken', 'requiredViewSeconds'], check: (b: any, i: Ids) => (i.viewToken = b.viewToken) },
  { method: 'POST', path: '/tasks/task_daily/claim', auth: 'user', prepare: (_, s) => s.advance(6_000), body: (i: Ids) => ({ viewToken: i.viewToken }) },

  // Referrals, ledger, history and notifications
  { method: 'GET', path: '/me/referral-code', auth: 'user', fields: ['code'] },
  { method: 'GET', path: '/me/referrals', auth: 'user', fields: ['totalInvited', 'qualifiedInvited', 'packageQualifiedInvited', 'milestoneRules.0.id', 'milestoneRules.0.title', 'milestoneRules.0.description', 'milestoneRules.0.threshold', 'milestoneRules.0.rewardText', 'milestoneRules.0.currentMilestoneProgress', 'milestoneRules.0.completedMilestones', 'milestoneRules.0.packageQualifiedInvited', 'invited.0.id', 'invited.0.invitedUser.nickname', 'invited.0.appliedAt', 'invited.0.status', 'invited.0.emailVerifiedAt', 'invited.0.packagePurchaseQualifiedCount'] },
  { method: 'GET', path: '/me/ledger?page=1', auth: 'user', fields: ['items', 'total'] },
  { method: 'GET', path: '/me/history?type=all&page=1&pageSize=30', auth: 'user', fields: ['items.0.id', 'items.0.type', 'items.0.direction', 'items.0.title', 'items.0.txHash', 'items.0.amountText', 'items.0.createdAt', 'items.0.description', 'total'] },
  { method: 'GET', path: '/me/history?type=boosts&page=1&pageSize=30', auth: 'user', check: (b) => assert.ok(b.items.length > 0 && b.items.every((h: any) => h.type === 'boosts')) },
  {
    method: 'GET', path: '/me/notifications?readStatus=unread&page=1&pageSize=1', auth: 'user', fields: ['items.0.id', 'items.0.title', 'items.0.body', 'items.0.readAt', 'items.0.createdAt', 'items.0.channel', 'items.0.announcementId', 'items.0.payloadJson', 'unreadCount'],
    check: (b: any, i: Ids) => {
      assert.equal(b.items.length, 1);
      i.notification = b.items[0].id;
    },
  },
  { method: 'POST', path: (i: Ids) => `/me/notifications/${i.notification}/read`, auth: 'user', body: {} },
  { method: 'POST', path: '/me/notifications/read-all', auth: 'user', body: {} },
  { method: 'GET', path: '/me/notifications?readStatus=unread', auth: 'user', check: (b) => assert.equal(b.unreadCount, 0) },

  // Community posts
  { method: 'GET', path: '/announcements?page=1&pageSize=12', auth: 'user', fields: [...POST_FIELDS, 'page', 'pageSize', 'pageCount'] },
  { method: 'GET', path: '/announcements/pinned', auth: 'user', fields: ['id', 'position'] },
  { method: 'GET', path: '/announcements/unread-count', auth: 'user', fields: ['count'], check: (b: any, i: Ids) => (i.unread = b.count) },
  { method: 'GET', path: '/announcements/ann_tasks', auth: 'user', fields: ['id', 'isRead'] },
  { method: 'POST', path: '/announcements/ann_tasks/read', auth: 'user', body: {} },
  { method: 'GET', path: '/announcements/unread-count', auth: 'user', check: (b: any, i: Ids) => assert.equal(b.count, i.unread - 1) },
  { method: 'PUT', path: '/announcements/ann_tasks/reaction', auth: 'user', body: { reaction: 'love' }, fields: ['announcementId', 'viewerReaction', 'reactionCounts', 'likeCount', 'dislikeCount'], check: (b) => assert.equal(b.reactionCounts.love, 1) },
  { method: 'DELETE', path: '/announcements/ann_tasks/reaction', auth: 'user', check: (b) => assert.equal(b.viewerReaction, null) },
  { method: 'POST', path: '/announcements/ann_maintenance/action-click', auth: 'user', body: {} },

  // Wallet connections
  { method: 'POST', path: '/me/wallet-connections', auth: 'user', body: { walletAddress: `0x${'ef'.repeat(20)}`, connector: 'injected' }, fields: ['id', 'walletAddress'] },
  { method: 'GET', path: '/me/wallet-connections', auth: 'user', fields: ['items.0.connector'] },

  // Withdrawals
  { method: 'GET', path: '/me/withdrawal-wallet', auth: 'user', fields: ['walletAddress', 'walletChainKey', 'walletChainName', 'availableNetworks.0.chainId', 'availableNetworks.0.chainKey', 'availableNetworks.0.chainName', 'pendingRequest'] },
  { method: 'PATCH', path: '/me/withdrawal-wallet/network', auth: 'unlock', body: { chainKey: 'ethereum' }, check: (b) => assert.equal(b.walletChainKey, 'ethereum') },
  { method: 'POST', path: '/me/withdrawal-wallet/change-request', auth: 'unlock', body: { walletAddress: `0x${'11'.repeat(20)}` }, fields: ['pendingRequest.id', 'pendingRequest.requestedWalletAddress', 'pendingRequest.requestedWalletChainKey', 'pendingRequest.availableAt'], check: (b: any, i: Ids) => (i.changeRequest = b.pendingRequest.id) },
  { method: 'POST', path: (i: Ids) => `/me/withdrawal-wallet/change-request/${i.changeRequest}/cancel`, auth: 'user', body: {}, check: (b) => assert.equal(b.pendingRequest, null) },
  {
    method: 'GET', path: '/me/withdrawals/eligibility', auth: 'user',
    fields: ['twoFactorRequired', 'profileComplete', 'missingProfileFields', 'withdrawalFeeUsdt', 'hasWithdrawalWallet', 'hasWithdrawalNetwork', 'withdrawalWalletChainName', 'packageSources.0.sourceType', 'packageSources.0.sourceId', 'packageSources.0.eligible', 'packageSources.0.package.nameSnapshot', 'freeRewardSources.0.sourceType', 'freeRewardSources.0.sourceId', 'freeRewardSources.0.eligible'],
    check: (b: any, i: Ids) => (i.source = b.packageSources.find((s: any) => s.eligible)),
  },
  { method: 'POST', path: '/me/withdrawals', auth: 'unlock', body: (i: Ids) => ({ sourceType: i.source.sourceType, sourceId: i.source.sourceId }), fields: ['action', 'withdrawal.id'], check: (b) => assert.equal(b.action, 'created') },
  { method: 'GET', path: '/me/withdrawals?page=1&pageSize=8', auth: 'user', fields: ['items.0.id', 'items.0.sourceType', 'items.0.requestedAt', 'items.0.walletChainNameSnapshot', 'items.0.walletChainKeySnapshot', 'items.0.status', 'page', 'pageSize', 'pageCount', 'total'] },

  // Session end
  { method: 'POST', path: '/auth/refresh', body: (i: Ids) => ({ refreshToken: i.refreshToken }), fields: ['accessToken', 'refreshToken', 'message'], check: (b: any, i: Ids) => Object.assign(i, { token: b.accessToken, refreshToken: b.refreshToken }) },
  { method: 'POST', path: '/auth/logout', auth: 'user', body: {} },
  { method: 'GET', path: '/me/profile', auth: 'user', status: 401 },
];

before(async () => {
  const session = await sim.login();
  ids.token = session.accessToken;
  ids.refreshToken = session.refreshToken;
});

for (const [index, row] of rows.entries()) {
  const label = typeof row.path === 'string' ? row.path : row.path.toString().replace(/^\(?\w*\)? => /, '');
  test(`${index + 1}. ${row.method} ${label}`, async () => {
    await row.prepare?.(ids, sim);
    const path = typeof row.path === 'function' ? row.path(ids) : row.path;
    const body = typeof row.body === 'function' ? (row.body as (i: Ids) => unknown)(ids) : row.body;
    const unlock = row.auth === 'unlock' ? await sim.unlock(ids.token) : undefined;
    const result = await sim.call(row.method, path, { body, token: row.auth ? ids.token : undefined, unlock });
    assert.equal(result.status, row.status ?? 200, JSON.stringify(result.body));
    for (const field of row.fields ?? []) assert.ok(fieldAt(result.body, field).present, `missing ${field} in ${JSON.stringify(result.body).slice(0, 400)}`);
    row.check?.(result.body, ids);
  });
}

test('every catalogue route of the stand-in is exercised above', async () => {
  const { buildApiRouter } = await import('../src/server.js');
  const called = rows.map((r) => `${r.method} ${typeof r.path === 'string' ? r.path : r.path(ids)}`.split('?')[0]);
  for (const route of buildApiRouter().routes) {
    const pattern = new RegExp(`^${route.method} ${route.pattern.replace(/\{\w+\}/g, '[^/]+')}$`);
    assert.ok(called.some((c) => pattern.test(c)), `${route.method} ${route.pattern} is not in the table`);
  }
});
