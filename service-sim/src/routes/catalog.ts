// Package and boost catalog, payment methods, payment intents.
import { PAYMENT_TOKENS, chainByKey, paymentMethods, paymentTokenById } from '../chains.js';
import { badRequest, conflict, notFound, text } from '../http.js';
import { activeBoosts, activePackage } from '../ledger.js';
import { fromMicros, toMicros } from '../money.js';
import {
  activatePackage,
  createIntent,
  currentPackageAmount,
  isOpen,
  planAmountUsdt,
  refuseDuplicate,
  settle,
} from '../payments.js';
import { isAuthorizationSignedBy } from '../evm/authorization.js';
import { startVerification } from '../paymentVerification.js';
import type { Context, Router } from '../router.js';
import type { Sim } from '../sim.js';
import type { PackagePlan, PaymentIntent, User } from '../state.js';
import { paymentIntentView, userBoostView, userPackageView } from '../views.js';

const ADDRESS = /^0x[0-9a-fA-F]{40}$/;
const TX_HASH = /^0x[0-9a-fA-F]{64}$/;
const SIGNATURE = /^0x[0-9a-fA-F]{130}$/;

function planView(plan: PackagePlan) {
  return { ...plan, fixedAmountUsdt: plan.isCustom ? '' : plan.fixedAmountUsdt };
}

function openIntentOf(sim: Sim, user: User, matches: (i: PaymentIntent) => boolean) {
  const intent = sim.state.paymentIntents.find((i) => i.userId === user.id && isOpen(sim, i) && matches(i));
  return intent ? { id: intent.id, status: intent.status } : null;
}

function blockedReason(sim: Sim, user: User): string | null {
  if (user.status === 'frozen') return 'account_frozen';
  if (sim.state.maintenance.enabled) return 'maintenance_mode';
  return null;
}

function clientPackages(sim: Sim, user: User) {
  const existing = openIntentOf(sim, user, (i) => i.targetType === 'package');
  const active = activePackage(sim, user.id);
  const reason = blockedReason(sim, user) ?? (existing ? 'pending_payment' : active ? 'active_package_exists' : null);
  return {
    items: sim.state.packagePlans.map(planView),
    purchaseEligibility: { canBuyPackage: !blockedReason(sim, user) && !existing, reason, existingPaymentIntent: existing },
    activeUserPackage: active ? userPackageView(active) : null,
  };
}

function clientBoosts(sim: Sim, user: User) {
  return {
    items: sim.state.boostOffers.map((offer) => {
      const existing = openIntentOf(sim, user, (i) => i.targetType === 'boost' && i.targetKey === offer.key);
      const reason = blockedReason(sim, user) ?? (existing ? 'pending_payment' : null);
      return { ...offer, purchaseEligibility: { canBuy: !reason, reason, existingPaymentIntent: existing } };
    }),
    activeBoosts: activeBoosts(sim, user.id).map(userBoostView),
  };
}

function paymentToken(body: Record<string, unknown>) {
  const id = text(body, 'paymentTokenId', { required: false }) || PAYMENT_TOKENS[0].id;
  const token = paymentTokenById(id);
  if (!token) throw badRequest('Unknown payment method.', 'payment_method_invalid');
  return token;
}

function findPlan(sim: Sim, key: string): PackagePlan {
  const plan = sim.state.packagePlans.find((p) => p.key === key);
  if (!plan) throw notFound('Package not found.');
  return plan;
}

function customAmount(plan: PackagePlan, body: Record<string, unknown>): number | undefined {
  if (!plan.isCustom) return undefined;
  const value = body.customAmount;
  const min = Number(plan.customMinAmountUsdt ?? 1100);
  const max = Number(plan.customMaxAmountUsdt ?? 200000);
  if (typeof value !== 'number' || !Number.isFinite(value) || value < min || value > max) {
    throw badRequest(`Enter an amount between ${min} and ${max} USDT.`, 'purchase_invalid_amount');
  }
  return value;
}

function createPackageIntent(ctx: Context) {
  const { sim, user, body } = ctx;
  const plan = findPlan(sim, text(body, 'packageKey'));
  const amount = planAmountUsdt(plan, customAmount(plan, body));
  const active = activePackage(sim, user.id);
  const difference = active ? toMicros(amount) - toMicros(currentPackageAmount(active)) : toMicros(amount);
  if (active && difference === 0n) throw conflict('This package is already active.', 'purchase_same_package');
  refuseDuplicate(sim, user.id, (i) => i.targetType === 'package');
  if (active && difference < 0n) return downgrade(sim, user, plan, amount, -difference);
  const token = paymentToken(body);
  const intent = createIntent(sim, {
    userId: user.id,
    targetType: 'package',
    targetKey: plan.key,
    packageChangeKind: active ? 'upgrade' : 'new',
    customAmountUsdt: plan.isCustom ? amount : null,
    expectedAmount: fromMicros(difference),
    paymentTokenId: token.id,
    chainKey: token.chainKey,
  });
  return { action: 'payment_required', paymentIntent: paymentIntentView(intent) };
}

/** A downgrade needs no payment: it applies at once and refunds the value difference as a withdrawal request. */
function downgrade(sim: Sim, user: User, plan: PackagePlan, amount: string, refundMicros: bigint) {
  if (!user.withdrawalWallet.address) {
    throw conflict('Add a withdrawal wallet address before downgrading so the refund can be sent.', 'purchase_withdrawal_wallet_required');
  }
  const pkg = activatePackage(sim, user, plan, amount);
  const refund = fromMicros(refundMicros);
  const withdrawal = {
    id: sim.id('wd'),
    userId: user.id,
    sourceType: 'package_downgrade_refund',
    sourceId: pkg.id,
    amountUsdt: refund,
    walletAddressSnapshot: user.withdrawalWallet.address,
    walletChainKeySnapshot: user.withdrawalWallet.chainKey,
    walletChainNameSnapshot: chainByKey(user.withdrawalWallet.chainKey)?.chainName ?? null,
    status: 'pending' as const,
    requestedAt: sim.iso(),
    feeUsdt: '0',
  };
  sim.state.withdrawals.push(withdrawal);
  sim.record({ userId: user.id, type: 'packages', direction: 'credit', title: `Package Downgrade · ${plan.name}`, amountText: `+${refund} USDT`, description: 'Refund requested to your withdrawal address' });
  sim.notify(user.id, 'Package changed', `Your package is now ${plan.name}. A refund of ${refund} USDT was requested.`, 'package');
  return { action: 'changed', userPackage: userPackageView(pkg), withdrawalRequest: withdrawal };
}

function createBoostIntent(ctx: Context) {
  const { sim, user, body } = ctx;
  const offer = sim.state.boostOffers.find((b) => b.key === text(body, 'boostKey'));
  if (!offer) throw notFound('Boost not found.');
  refuseDuplicate(sim, user.id, (i) => i.targetType === 'boost' && i.targetKey === offer.key);
  const token = paymentToken(body);
  const intent = createIntent(sim, {
    userId: user.id,
    targetType: 'boost',
    targetKey: offer.key,
    expectedAmount: offer.priceUsdt,
    paymentTokenId: token.id,
    chainKey: token.chainKey,
  });
  return paymentIntentView(intent);
}

function ownIntent(ctx: Context, id: string): PaymentIntent {
  const intent = ctx.sim.state.paymentIntents.find((i) => i.id === id && i.userId === ctx.user.id);
  if (!intent) throw notFound('Payment not found.');
  return intent;
}

function payable(sim: Sim, intent: PaymentIntent) {
  if (intent.status !== 'pending' || Date.parse(intent.expiresAt) <= sim.now()) {
    throw conflict('This payment is no longer waiting for a transfer.', 'purchase_intent_not_pending');
  }
}

export function registerCatalogRoutes(router: Router) {
  router.add('GET', '/client/packages', { auth: true }, ({ sim, user }) => clientPackages(sim, user));
  router.add('GET', '/client/boosts', { auth: true }, ({ sim, user }) => clientBoosts(sim, user));
  router.add('GET', '/client/payment-methods', { auth: true }, ({ sim }) => ({ items: paymentMethods(sim) }));

  router.add('POST', '/purchase/package', { auth: true, mutating: true, sensitive: (ctx) => !!activePackage(ctx.sim, ctx.user.id) }, createPackageIntent);
  router.add('POST', '/purchase/boost', { auth: true, mutating: true }, createBoostIntent);
  router.add('GET', '/purchase/{intentId}', { auth: true }, (ctx) => paymentIntentView(ownIntent(ctx, ctx.params.intentId)));

  router.add('POST', '/purchase/{intentId}/authorize-wallet', { auth: true, mutating: true }, async (ctx) => {
    const intent = ownIntent(ctx, ctx.params.intentId);
    payable(ctx.sim, intent);
    const address = text(ctx.body, 'senderWalletAddress');
    const signature = text(ctx.body, 'walletSignature');
    if (!ADDRESS.test(address)) throw badRequest('senderWalletAddress is not a wallet address.');
    if (!SIGNATURE.test(signature)) throw badRequest('walletSignature is not a wallet signature.');
    if (!(await isAuthorizationSignedBy(paymentIntentView(intent), address, signature))) {
      throw badRequest('The wallet signature does not match this payment and wallet. Sign the authorization again.', 'purchase_wallet_signature_invalid');
    }
    // The check awaited the signature: the intent may have been paid or cancelled meanwhile.
    payable(ctx.sim, intent);
    intent.senderWalletAddress = address;
    intent.walletSignature = signature;
    return paymentIntentView(intent);
  });

  router.add('POST', '/purchase/{intentId}/submit', { auth: true, mutating: true }, (ctx) => {
    const { sim } = ctx;
    const intent = ownIntent(ctx, ctx.params.intentId);
    payable(sim, intent);
    const txHash = text(ctx.body, 'txHash').toLowerCase();
    if (!TX_HASH.test(txHash)) throw badRequest('txHash is not a transaction hash.');
    if (!intent.senderWalletAddress) throw conflict('Authorize your wallet for this payment first.', 'purchase_wallet_not_authorized');
    if (sim.state.paymentIntents.some((i) => i.submittedTxHash === txHash)) {
      throw conflict('This transaction was already reported for a payment.', 'purchase_tx_reused');
    }
    intent.status = 'submitted';
    intent.submittedTxHash = txHash;
    intent.submittedAt = sim.iso();
    const view = paymentIntentView(intent);
    void startVerification(sim, intent);
    return view;
  });

  router.add('DELETE', '/purchase/{intentId}', { auth: true }, (ctx) => {
    const intent = ownIntent(ctx, ctx.params.intentId);
    if (intent.status !== 'pending') throw conflict('Only a payment that is still waiting can be cancelled.', 'purchase_intent_not_cancellable');
    intent.status = 'cancelled';
    return paymentIntentView(intent);
  });

  router.add('GET', '/payments/me', { auth: true }, ({ sim, user }) =>
    sim.state.paymentIntents.filter((i) => i.userId === user.id).reverse().map(paymentIntentView),
  );

  router.add('POST', '/payments/{intentId}/verify', { auth: true }, (ctx) => {
    settle(ctx.sim);
    return paymentIntentView(ownIntent(ctx, ctx.params.intentId));
  });
}
