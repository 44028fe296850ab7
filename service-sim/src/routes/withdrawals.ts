// Withdrawal address (with a waiting period for changes), payout network, eligibility and requests.
import { CHAINS, chainByKey } from '../chains.js';
import { badRequest, conflict, notFound, text } from '../http.js';
import { toMicros } from '../money.js';
import { createIntent, createWithdrawalRecord, refuseDuplicate, withdrawalSources } from '../payments.js';
import { paymentTokenById, PAYMENT_TOKENS } from '../chains.js';
import type { Context, Router } from '../router.js';
import type { Sim } from '../sim.js';
import type { User } from '../state.js';
import { page, paymentIntentView } from '../views.js';
import { consumeTotp } from './accounts.js';
import { isAddress } from 'viem';

const ADDRESS = /^0x[0-9a-fA-F]{40}$/;

/**
 * An EVM address: 0x and 40 hexadecimal digits, and when its letters mix cases they must carry
 * the EIP-55 checksum, so a mistyped letter is caught before funds are sent there.
 */
export function walletAddressProblem(address: string): string | null {
  if (!ADDRESS.test(address)) return 'Enter a valid wallet address (0x followed by 40 hexadecimal characters).';
  if (!isAddress(address, { strict: true })) return 'This wallet address has a wrong checksum. Check its upper- and lower-case letters, or enter it in lower case.';
  return null;
}

function walletView(user: User) {
  const wallet = user.withdrawalWallet;
  const chain = chainByKey(wallet.chainKey);
  return {
    walletAddress: wallet.address,
    walletChainKey: wallet.chainKey,
    walletChainName: chain?.chainName ?? null,
    availableNetworks: CHAINS.map((c) => ({ chainId: c.chainId, chainKey: c.chainKey, chainName: c.chainName })),
    pendingRequest: wallet.pendingRequest ? { ...wallet.pendingRequest } : null,
  };
}

function missingProfileFields(user: User): string[] {
  return (['firstName', 'lastName', 'nickname', 'dateOfBirth'] as const).filter((name) => !user.profile[name]);
}

function eligibilityView(sim: Sim, user: User) {
  const sources = withdrawalSources(sim, user);
  const chain = chainByKey(user.withdrawalWallet.chainKey);
  const missing = missingProfileFields(user);
  return {
    twoFactorRequired: user.twoFactor.enabled,
    profileComplete: missing.length === 0,
    missingProfileFields: missing,
    withdrawalFeeUsdt: sim.state.config.withdrawalFeeUsdt,
    hasWithdrawalWallet: !!user.withdrawalWallet.address,
    hasWithdrawalNetwork: !!chain,
    withdrawalWalletChainName: chain?.chainName ?? null,
    packageSources: sources
      .filter((s) => s.pkg)
      .map((s) => ({
        sourceType: s.sourceType,
        sourceId: s.sourceId,
        eligible: s.eligible,
        amountUsdt: s.amountUsdt,
        package: { id: s.pkg!.id, nameSnapshot: s.pkg!.nameSnapshot, status: s.pkg!.status },
      })),
    freeRewardSources: sources.filter((s) => !s.pkg).map((s) => ({ sourceType: s.sourceType, sourceId: s.sourceId, eligible: s.eligible, amountUsdt: s.amountUsdt })),
  };
}

function checkedChainKey(value: string): string {
  if (!chainByKey(value)) throw badRequest('This network is not supported for withdrawals.', 'network_invalid');
  return value;
}

function twoFactorIfGiven(sim: Sim, user: User, body: Record<string, unknown>) {
  const code = text(body, 'twoFactorCode', { required: false });
  if (code && !consumeTotp(sim, user, code)) throw badRequest('Invalid two-factor code.', 'auth_2fa_invalid');
}

function requestWalletChange(ctx: Context) {
  const { sim, user, body } = ctx;
  const address = text(body, 'walletAddress');
  const problem = walletAddressProblem(address);
  if (problem) throw badRequest(problem, 'wallet_address_invalid');
  const chainKey = text(body, 'chainKey', { required: false });
  if (chainKey) checkedChainKey(chainKey);
  twoFactorIfGiven(sim, user, body);
  const wallet = user.withdrawalWallet;
  if (!wallet.address) {
    user.withdrawalWallet = { address, chainKey: chainKey || wallet.chainKey, pendingRequest: null };
    return { action: 'applied', ...walletView(user) };
  }
  if (wallet.pendingRequest) throw conflict('An address change is already waiting. Cancel it first.', 'wallet_change_pending');
  if (address.toLowerCase() === wallet.address.toLowerCase()) throw conflict('This is already your withdrawal address.', 'wallet_address_unchanged');
  wallet.pendingRequest = {
    id: sim.id('wcr'),
    requestedWalletAddress: address,
    requestedWalletChainKey: chainKey || wallet.chainKey,
    requestedAt: sim.iso(),
    availableAt: sim.iso(sim.state.config.walletChangeWaitMs),
  };
  sim.notify(user.id, 'Withdrawal address change requested', 'Your new withdrawal address becomes active after the waiting period.', 'security');
  return { action: 'pending', ...walletView(user) };
}

function createWithdrawal(ctx: Context) {
  const { sim, user, body } = ctx;
  const sourceType = text(body, 'sourceType');
  const sourceId = text(body, 'sourceId');
  const source = withdrawalSources(sim, user).find((s) => s.sourceType === sourceType && s.sourceId === sourceId);
  if (!source) throw notFound('Withdrawal source not found.');
  if (!source.eligible) throw conflict('This source is not eligible for withdrawal yet.', 'withdrawal_source_not_eligible');
  if (!user.withdrawalWallet.address) throw conflict('Add a withdrawal wallet address first.', 'withdrawal_wallet_required');
  if (!chainByKey(user.withdrawalWallet.chainKey)) throw conflict('Choose a withdrawal network first.', 'withdrawal_network_required');
  if (source.pkg && missingProfileFields(user).length) throw conflict('Complete your profile before withdrawing.', 'profile_incomplete');
  if (user.twoFactor.enabled) {
    const code = text(body, 'twoFactorCode', { required: false });
    if (!code) throw badRequest('Enter your two-factor code.', 'two_factor_required');
    if (!consumeTotp(sim, user, code)) throw badRequest('Invalid two-factor code.', 'auth_2fa_invalid');
  }
  const fee = sim.state.config.withdrawalFeeUsdt;
  if (toMicros(fee) > 0n) {
    refuseDuplicate(sim, user.id, (i) => i.targetType === 'withdrawal_fee' && i.withdrawalSource?.sourceId === sourceId);
    const token = paymentTokenById(text(body, 'paymentTokenId', { required: false }) || PAYMENT_TOKENS[0].id);
    if (!token) throw badRequest('Unknown payment method.', 'payment_method_invalid');
    const intent = createIntent(sim, {
      userId: user.id,
      targetType: 'withdrawal_fee',
      targetKey: sourceType,
      withdrawalSource: { sourceType, sourceId },
      expectedAmount: fee,
      paymentTokenId: token.id,
      chainKey: token.chainKey,
    });
    return { action: 'fee_payment_required', paymentIntent: paymentIntentView(intent) };
  }
  return { action: 'created', withdrawal: createWithdrawalRecord(sim, user, sourceType, sourceId, '0') };
}

export function registerWithdrawalRoutes(router: Router) {
  router.add('GET', '/me/withdrawal-wallet', { auth: true }, ({ user }) => walletView(user));
  router.add('POST', '/me/withdrawal-wallet/change-request', { auth: true, mutating: true, sensitive: true }, requestWalletChange);
  router.add('PATCH', '/me/withdrawal-wallet/network', { auth: true, mutating: true, sensitive: true }, ({ sim, user, body }) => {
    const chainKey = checkedChainKey(text(body, 'chainKey'));
    twoFactorIfGiven(sim, user, body);
    if (!user.withdrawalWallet.address) throw conflict('Add a withdrawal wallet address first.', 'withdrawal_wallet_required');
    user.withdrawalWallet.chainKey = chainKey;
    return walletView(user);
  });
  router.add('POST', '/me/withdrawal-wallet/change-request/{requestId}/cancel', { auth: true, mutating: true }, ({ user, params }) => {
    const pending = user.withdrawalWallet.pendingRequest;
    if (!pending || pending.id !== params.requestId) throw notFound('Address change request not found.');
    user.withdrawalWallet.pendingRequest = null;
    return walletView(user);
  });
  router.add('GET', '/me/withdrawals', { auth: true }, ({ sim, user, query }) =>
    page(sim.state.withdrawals.filter((w) => w.userId === user.id).reverse(), query, 20),
  );
  router.add('GET', '/me/withdrawals/eligibility', { auth: true }, ({ sim, user }) => eligibilityView(sim, user));
  router.add('POST', '/me/withdrawals', { auth: true, mutating: true, sensitive: true }, createWithdrawal);
}
