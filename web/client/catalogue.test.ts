import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { RavelbloomClient } from './RavelbloomClient';
import { MemoryTokenStore, MemoryUnlockStore } from './testing/memoryStores';
import { startScriptedServer, type ScriptedServer } from './testing/scriptedServer';

type Call = (api: RavelbloomClient) => Promise<unknown>;
// [operation, call, HTTP method, path and query as sent, carries tokens, body text or null]
type Row = [string, Call, string, string, boolean, string | null];

const rows: Row[] = [
  // Sign-in and account access
  ['register', (a) => a.register({ email: 'e@x.io', nickname: 'nick', password: 'pw', agreementAccepted: true, agreementVersionKey: 'v3' }),
    'POST', '/auth/register', false, '{"email":"e@x.io","nickname":"nick","password":"pw","agreementAccepted":true,"agreementVersionKey":"v3"}'],
  ['register with a referral code', (a) => a.register({ email: 'e', nickname: 'n', password: 'p', referralCode: 'R1', agreementAccepted: true, agreementVersionKey: 'v' }),
    'POST', '/auth/register', false, '{"email":"e","nickname":"n","password":"p","referralCode":"R1","agreementAccepted":true,"agreementVersionKey":"v"}'],
  ['verifyEmail', (a) => a.verifyEmail({ token: 't' }), 'POST', '/auth/verify-email', false, '{"token":"t"}'],
  ['resendVerification', (a) => a.resendVerification({ email: 'e' }), 'POST', '/auth/resend-verification', false, '{"email":"e"}'],
  ['forgotPassword', (a) => a.forgotPassword({ email: 'e' }), 'POST', '/auth/forgot-password', false, '{"email":"e"}'],
  ['resetPassword', (a) => a.resetPassword({ token: 't', newPassword: 'n' }), 'POST', '/auth/reset-password', false, '{"token":"t","newPassword":"n"}'],
  ['login', (a) => a.login({ email: 'e', password: 'p' }), 'POST', '/auth/login', false, '{"email":"e","password":"p","useRefreshCookie":true}'],
  ['completeTwoFactorLogin', (a) => a.completeTwoFactorLogin({ challengeId: 'c', code: '1' }), 'POST', '/auth/login/2fa', false, '{"challengeId":"c","code":"1","useRefreshCookie":true}'],
  ['logout', (a) => a.logout(), 'POST', '/auth/logout', true, '{}'],
  // Public content
  ['currentAgreement', (a) => a.currentAgreement(), 'GET', '/public/agreement/current', false, null],
  ['publicAgreement', (a) => a.publicAgreement('privacy/policy v2'), 'GET', '/public/agreement/privacy%2Fpolicy%20v2', false, null],
  ['publicCmsEntries', (a) => a.publicCmsEntries({ locale: 'en', keys: ['help_page', 'about_page'] }), 'GET', '/public/cms?locale=en&keys=help_page%2Cabout_page', false, null],
  ['publicCmsEntries bare', (a) => a.publicCmsEntries({}), 'GET', '/public/cms', false, null],
  ['publicCmsEntries empty', (a) => a.publicCmsEntries({ locale: '', keys: [] }), 'GET', '/public/cms', false, null],
  ['publicCmsEntries keys only', (a) => a.publicCmsEntries({ keys: ['desktop.update.url'] }), 'GET', '/public/cms?keys=desktop.update.url', false, null],
  ['maintenanceStatus', (a) => a.maintenanceStatus(), 'GET', '/public/maintenance', false, null],
  ['publicSettings', (a) => a.publicSettings(), 'GET', '/public/settings', false, null],
  ['publicCommunityStats', (a) => a.publicCommunityStats(), 'GET', '/public/community/stats', false, null],
  // Profile, security and app lock
  ['me', (a) => a.me(), 'GET', '/me/profile', true, null],
  ['updateProfile', (a) => a.updateProfile({ firstName: 'A', lastName: 'B', nickname: 'n', dateOfBirth: null }),
    'PATCH', '/me/profile', true, '{"firstName":"A","lastName":"B","nickname":"n","dateOfBirth":null}'],
  ['security', (a) => a.security(), 'GET', '/me/security', true, null],
  ['changePassword', (a) => a.changePassword({ currentPassword: 'o', newPassword: 'n' }), 'POST', '/me/security/change-password', true, '{"currentPassword":"o","newPassword":"n"}'],
  ['setupTwoFactor', (a) => a.setupTwoFactor(), 'POST', '/me/security/2fa/setup', true, '{}'],
  ['confirmTwoFactor', (a) => a.confirmTwoFactor('123'), 'POST', '/me/security/2fa/confirm', true, '{"code":"123"}'],
  ['disableTwoFactor', (a) => a.disableTwoFactor('123'), 'POST', '/me/security/2fa/disable', true, '{"code":"123"}'],
  ['preferences', (a) => a.preferences(), 'GET', '/me/preferences', true, null],
  ['updatePreferences settings', (a) => a.updatePreferences({ themePreference: 'dark', languagePreference: 'en', notificationPreference: { inApp: true, email: false } }),
    'PATCH', '/me/preferences', true, '{"themePreference":"dark","languagePreference":"en","notificationPreference":{"inApp":true,"email":false}}'],
  ['updatePreferences tap mode', (a) => a.updatePreferences({ preferredTapMode: 'premium' }), 'PATCH', '/me/preferences', true, '{"preferredTapMode":"premium"}'],
  ['appLockStatus', (a) => a.appLockStatus(), 'GET', '/me/app-lock/status', true, null],
  ['beginWebAuthnRegistration', (a) => a.beginWebAuthnRegistration(), 'POST', '/me/app-lock/webauthn/registration/options', true, '{}'],
  ['finishWebAuthnRegistration', (a) => a.finishWebAuthnRegistration({ response: { id: 'r' }, deviceName: 'PC' }), 'POST', '/me/app-lock/webauthn/registration/verify', true, '{"response":{"id":"r"},"deviceName":"PC"}'],
  ['beginWebAuthnAuthentication', (a) => a.beginWebAuthnAuthentication(), 'POST', '/me/app-lock/webauthn/authentication/options', true, '{}'],
  ['finishWebAuthnAuthentication', (a) => a.finishWebAuthnAuthentication({ response: { id: 'r' } }), 'POST', '/me/app-lock/webauthn/authentication/verify', true, '{"response":{"id":"r"}}'],
  ['passwordUnlock', (a) => a.passwordUnlock('pw'), 'POST', '/me/app-lock/password-unlock', true, '{"password":"pw"}'],
  ['removeWebAuthnCredential', (a) => a.removeWebAuthnCredential('ab/c+='), 'DELETE', '/me/app-lock/webauthn/credentials/ab%2Fc%2B%3D', true, null],
  // Dashboard and earning status
  ['dashboard', (a) => a.dashboard(), 'GET', '/me/dashboard', true, null],
  ['freeModeStatus', (a) => a.freeModeStatus(), 'GET', '/me/free-mode/status', true, null],
  ['activePackage', (a) => a.activePackage(), 'GET', '/me/packages/active', true, null],
  ['packageHistory', (a) => a.packageHistory(), 'GET', '/me/packages', true, null],
  ['activeBoosts', (a) => a.activeBoosts(), 'GET', '/me/boosts/active', true, null],
  ['boostHistory', (a) => a.boostHistory(), 'GET', '/me/boosts', true, null],
  // Packages, boosts and payments
  ['clientPackages', (a) => a.clientPackages(), 'GET', '/client/packages', true, null],
  ['clientBoosts', (a) => a.clientBoosts(), 'GET', '/client/boosts', true, null],
  ['clientPaymentMethods', (a) => a.clientPaymentMethods(), 'GET', '/client/payment-methods', true, null],
  ['createPackagePaymentIntent', (a) => a.createPackagePaymentIntent({ packageKey: 'gold' }), 'POST', '/purchase/package', true, '{"packageKey":"gold"}'],
  ['createPackagePaymentIntent full', (a) => a.createPackagePaymentIntent({ packageKey: 'custom', customAmount: 150.5, paymentTokenId: 'usdt-bsc' }),
    'POST', '/purchase/package', true, '{"packageKey":"custom","customAmount":150.5,"paymentTokenId":"usdt-bsc"}'],
  ['createBoostPaymentIntent', (a) => a.createBoostPaymentIntent({ boostKey: 'x2', paymentTokenId: 't1' }), 'POST', '/purchase/boost', true, '{"boostKey":"x2","paymentTokenId":"t1"}'],
  ['getPaymentIntent', (a) => a.getPaymentIntent('pi_1'), 'GET', '/purchase/pi_1', true, null],
  ['authorizePaymentWallet', (a) => a.authorizePaymentWallet('pi_1', { senderWalletAddress: '0xab', walletSignature: '0xsig' }),
    'POST', '/purchase/pi_1/authorize-wallet', true, '{"senderWalletAddress":"0xab","walletSignature":"0xsig"}'],
  ['submitPaymentTx', (a) => a.submitPaymentTx('pi_1', { txHash: '0xh' }), 'POST', '/purchase/pi_1/submit', true, '{"txHash":"0xh"}'],
  ['paymentIntents', (a) => a.paymentIntents(), 'GET', '/payments/me', true, null],
  ['cancelPaymentIntent', (a) => a.cancelPaymentIntent('pi_1'), 'DELETE', '/purchase/pi_1', true, null],
  ['verifyPaymentIntent', (a) => a.verifyPaymentIntent('pi_1'), 'POST', '/payments/pi_1/verify', true, '{}'],
  // Tasks
  ['tasks', (a) => a.tasks(), 'GET', '/tasks', true, null],
  ['taskGroupProgress', (a) => a.taskGroupProgress(), 'GET', '/me/task-groups', true, null],
  ['startTaskView', (a) => a.startTaskView('t9'), 'POST', '/tasks/t9/view', true, '{}'],
  ['claimTask', (a) => a.claimTask('t9', { viewToken: 'vt' }), 'POST', '/tasks/t9/claim', true, '{"viewToken":"vt"}'],
  ['claimTask without a view token', (a) => a.claimTask('t9', {}), 'POST', '/tasks/t9/claim', true, '{}'],
  ['claimTask with no argument', (a) => a.claimTask(7), 'POST', '/tasks/7/claim', true, '{}'],
  // Referrals, ledger, history and notifications
  ['referralCode', (a) => a.referralCode(), 'GET', '/me/referral-code', true, null],
  ['referrals', (a) => a.referrals(), 'GET', '/me/referrals', true, null],
  ['ledger', (a) => a.ledger({ cursor: 'c 1', limit: 20, empty: '' }), 'GET', '/me/ledger?cursor=c+1&limit=20', true, null],
  ['history', (a) => a.history({ type: '', page: 1, pageSize: 30 }), 'GET', '/me/history?page=1&pageSize=30', true, null],
  ['history by type', (a) => a.history({ type: 'tap', page: 2, pageSize: 30 }), 'GET', '/me/history?type=tap&page=2&pageSize=30', true, null],
  ['notifications', (a) => a.notifications({ readStatus: 'unread', page: 1, pageSize: 1 }), 'GET', '/me/notifications?readStatus=unread&page=1&pageSize=1', true, null],
  ['markNotificationRead', (a) => a.markNotificationRead('n1'), 'POST', '/me/notifications/n1/read', true, '{}'],
  ['markAllNotificationsRead', (a) => a.markAllNotificationsRead(), 'POST', '/me/notifications/read-all', true, '{}'],
  // Announcements
  ['publicAnnouncements', (a) => a.publicAnnouncements({ page: 1, pageSize: 10 }), 'GET', '/public/announcements?page=1&pageSize=10', false, null],
  ['publicPinnedAnnouncement', (a) => a.publicPinnedAnnouncement(), 'GET', '/public/announcements/pinned', false, null],
  ['publicAnnouncement', (a) => a.publicAnnouncement('a/1'), 'GET', '/public/announcements/a%2F1', false, null],
  ['announcements', (a) => a.announcements({ page: 3, pageSize: 10 }), 'GET', '/announcements?page=3&pageSize=10', true, null],
  ['pinnedAnnouncement', (a) => a.pinnedAnnouncement(), 'GET', '/announcements/pinned', true, null],
  ['announcement', (a) => a.announcement('a1'), 'GET', '/announcements/a1', true, null],
  ['announcementUnreadCount', (a) => a.announcementUnreadCount(), 'GET', '/announcements/unread-count', true, null],
  ['markAnnouncementRead', (a) => a.markAnnouncementRead('a1'), 'POST', '/announcements/a1/read', true, '{}'],
  ['setAnnouncementReaction', (a) => a.setAnnouncementReaction('a1', 'like'), 'PUT', '/announcements/a1/reaction', true, '{"reaction":"like"}'],
  ['removeAnnouncementReaction', (a) => a.removeAnnouncementReaction('a1'), 'DELETE', '/announcements/a1/reaction', true, null],
  ['trackAnnouncementActionClick', (a) => a.trackAnnouncementActionClick('a1'), 'POST', '/announcements/a1/action-click', true, '{}'],
  // Wallet connections
  ['walletConnections', (a) => a.walletConnections(), 'GET', '/me/wallet-connections', true, null],
  ['addWalletConnection', (a) => a.addWalletConnection({ address: '0x1', chainId: 56, label: null }), 'POST', '/me/wallet-connections', true, '{"address":"0x1","chainId":56,"label":null}'],
  // Withdrawals
  ['withdrawalWallet', (a) => a.withdrawalWallet(), 'GET', '/me/withdrawal-wallet', true, null],
  ['requestWithdrawalWalletChange address', (a) => a.requestWithdrawalWalletChange('0xabc'), 'POST', '/me/withdrawal-wallet/change-request', true, '{"walletAddress":"0xabc"}'],
  ['requestWithdrawalWalletChange record', (a) => a.requestWithdrawalWalletChange({ walletAddress: '0xabc', chainKey: 'bsc', twoFactorCode: '123456' }),
    'POST', '/me/withdrawal-wallet/change-request', true, '{"walletAddress":"0xabc","chainKey":"bsc","twoFactorCode":"123456"}'],
  ['requestWithdrawalWalletChange record without options', (a) => a.requestWithdrawalWalletChange({ walletAddress: '0xabc', twoFactorCode: '' }),
    'POST', '/me/withdrawal-wallet/change-request', true, '{"walletAddress":"0xabc"}'],
  ['updateWithdrawalWalletNetwork text', (a) => a.updateWithdrawalWalletNetwork('tron'), 'PATCH', '/me/withdrawal-wallet/network', true, '{"chainKey":"tron"}'],
  ['updateWithdrawalWalletNetwork record', (a) => a.updateWithdrawalWalletNetwork({ chainKey: 'tron', twoFactorCode: '1' }), 'PATCH', '/me/withdrawal-wallet/network', true, '{"chainKey":"tron","twoFactorCode":"1"}'],
  ['cancelWithdrawalWalletChange', (a) => a.cancelWithdrawalWalletChange('wr1'), 'POST', '/me/withdrawal-wallet/change-request/wr1/cancel', true, '{}'],
  ['withdrawals', (a) => a.withdrawals({ page: 1, pageSize: 20 }), 'GET', '/me/withdrawals?page=1&pageSize=20', true, null],
  ['withdrawalEligibility', (a) => a.withdrawalEligibility(), 'GET', '/me/withdrawals/eligibility', true, null],
  ['createWithdrawal', (a) => a.createWithdrawal({ sourceType: 'earning', sourceId: 'e1', twoFactorCode: null, paymentTokenId: 'usdt' }),
    'POST', '/me/withdrawals', true, '{"sourceType":"earning","sourceId":"e1","paymentTokenId":"usdt"}'],
  // Tap to earn
  ['startTapSession', (a) => a.startTapSession({ mode: 'free', clientSessionId: 's1', appPlatform: 'desktop' }),
    'POST', '/tap/sessions', true, '{"mode":"free","clientSessionId":"s1","appPlatform":"desktop"}'],
  ['startTapSession premium', (a) => a.startTapSession({ mode: 'premium', userPackageId: 'up1', clientSessionId: 's1', appPlatform: 'desktop' }),
    'POST', '/tap/sessions', true, '{"mode":"premium","userPackageId":"up1","clientSessionId":"s1","appPlatform":"desktop"}'],
  ['submitTapBatch', (a) => a.submitTapBatch('ts1', { clientBatchId: 'b1', rawTapCount: 12, declaredFingerCount: 2, clientStartedAt: 't0', clientEndedAt: 't1', clientDurationMs: 800 }),
    'POST', '/tap/sessions/ts1/batches', true, '{"clientBatchId":"b1","rawTapCount":12,"declaredFingerCount":2,"clientStartedAt":"t0","clientEndedAt":"t1","clientDurationMs":800}'],
];

let server: ScriptedServer;
beforeAll(async () => {
  // One answer that satisfies every operation, the token-storing ones included.
  server = await startScriptedServer(() => ({
    json: { accessToken: 'acc-2', refreshToken: 'ref-2', unlockToken: 'unl-2', expiresAt: '2030-01-01T00:00:00Z', items: [] },
  }));
});
afterAll(() => server.close());
afterEach(() => {
  server.requests.length = 0;
});

describe('operation catalogue', () => {
  it.each(rows)('%s', async (_name, call, method, url, auth, body) => {
    const api = new RavelbloomClient({
      baseUrl: server.baseUrl,
      tokenStore: new MemoryTokenStore('acc-1', 'ref-1'),
      appUnlockTokenStore: new MemoryUnlockStore('unl-1'),
      clientPlatform: 'web',
    });
    await call(api);
    expect(server.requests).toHaveLength(1);
    const [sent] = server.requests;
    expect({ method: sent.method, url: sent.url }).toEqual({ method, url });
    expect(sent.headers.authorization).toBe(auth ? 'Bearer acc-1' : undefined);
    expect(sent.headers['x-app-unlock-token']).toBe(auth ? 'unl-1' : undefined);
    expect(sent.headers['x-client-platform']).toBe('web');
    expect(sent.headers['content-type']).toBe(body === null ? undefined : 'application/json');
    expect(sent.body).toBe(body ?? '');
  });

  it('has a row for every operation of the client', () => {
    // The pipeline itself and the refresh (tested with the refresh) are not catalogue rows.
    const notRows = ['constructor', 'request', 'refreshTokens', 'performRefresh', 'fetchWithTimeout', 'query',
      'clearStores', 'buildHeaders', 'exchange', 'storeSignIn', 'endSessionOf', 'unlockWith', 'refreshSession'];
    const members = new Set<string>();
    for (let p: object | null = RavelbloomClient.prototype; p && p !== Object.prototype; p = Object.getPrototypeOf(p)) {
      for (const name of Object.getOwnPropertyNames(p)) members.add(name);
    }
    const named = new Set(rows.map(([name]) => name.split(' ')[0]));
    expect([...members].filter((n) => !notRows.includes(n) && !named.has(n))).toEqual([]);
  });
});
