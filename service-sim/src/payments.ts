// Payment intents and their effects once paid; withdrawals created from sources.
import { chainByKey, effectiveChain, effectivePaymentToken } from './chains.js';
import { HttpError, conflict } from './http.js';
import { activePackage, freeRewardUsdt, packagePayoutUsdt } from './ledger.js';
import { fromMicros, toMicros } from './money.js';
import { payReferralMilestones } from './referrals.js';
import type { Sim } from './sim.js';
import type { PackagePlan, PaymentIntent, User, UserPackage, Withdrawal } from './state.js';

export const OPEN_STATUSES = new Set(['pending', 'submitted', 'verifying']);

export function isOpen(sim: Sim, intent: PaymentIntent): boolean {
  return OPEN_STATUSES.has(intent.status) && !(intent.status === 'pending' && Date.parse(intent.expiresAt) <= sim.now());
}

/** An open intent for the same purchase blocks a second one; its id travels with the refusal. */
export function refuseDuplicate(sim: Sim, userId: string, matches: (intent: PaymentIntent) => boolean) {
  const existing = sim.state.paymentIntents.find((i) => i.userId === userId && isOpen(sim, i) && matches(i));
  if (existing) {
    throw conflict('A payment for this purchase is already open. Continue or cancel it first.', 'purchase_intent_exists', {
      existingPaymentIntentId: existing.id,
    });
  }
}

export function createIntent(sim: Sim, fields: Pick<PaymentIntent, 'userId' | 'targetType' | 'targetKey' | 'expectedAmount' | 'paymentTokenId' | 'chainKey'> & Partial<PaymentIntent>): PaymentIntent {
  const chain = effectiveChain(sim, fields.chainKey);
  const token = effectivePaymentToken(sim, fields.paymentTokenId);
  const intent: PaymentIntent = {
    id: sim.id('pi'),
    status: 'pending',
    packageChangeKind: null,
    customAmountUsdt: null,
    withdrawalSource: null,
    senderWalletAddress: null,
    walletSignature: null,
    submittedTxHash: null,
    submittedAt: null,
    confirmedAt: null,
    createdAt: sim.iso(),
    expiresAt: sim.iso(sim.state.config.paymentIntentTtlMs),
    rpcUrlSnapshot: chain?.rpcUrl ?? '',
    recipientWalletSnapshot: chain?.recipientWallet ?? '',
    tokenContractSnapshot: token?.contractAddress ?? '',
    tokenDecimalsSnapshot: token?.decimals ?? null,
    rejectionReason: null,
    ...fields,
  };
  sim.state.paymentIntents.push(intent);
  return intent;
}

export function planAmountUsdt(plan: PackagePlan, customAmount: number | undefined): string {
  if (!plan.isCustom) return plan.fixedAmountUsdt;
  return fromMicros(toMicros(customAmount ?? 0));
}

/** Daily hits and interest of a plan at an amount; custom plans take them from their bands. */
export function planTerms(plan: PackagePlan, amountUsdt: string) {
  if (!plan.isCustom || !plan.customBandsJson?.length) {
    return { dailyAllowedHits: plan.dailyAllowedHits, interestPercent: plan.interestPercent };
  }
  const amount = Number(amountUsdt);
  const band = [...plan.customBandsJson].sort((a, b) => b.minAmountUsdt - a.minAmountUsdt).find((b) => amount >= b.minAmountUsdt) ?? plan.customBandsJson[0];
  return { dailyAllowedHits: Math.floor((amount / 1000) * band.dailyHitsPer1000Usdt), interestPercent: String(band.interestPercent) };
}

export function activatePackage(sim: Sim, user: User, plan: PackagePlan, amountUsdt: string): UserPackage {
  const current = activePackage(sim, user.id);
  if (current) current.status = 'replaced';
  const terms = planTerms(plan, amountUsdt);
  const pkg: UserPackage = {
    id: sim.id('upk'),
    userId: user.id,
    packagePlanId: plan.id,
    packageKey: plan.key,
    type: plan.isCustom ? 'custom' : 'fixed',
    nameSnapshot: plan.name,
    amountUsdtSnapshot: amountUsdt,
    customAmountUsdt: plan.isCustom ? amountUsdt : null,
    interestPercentSnapshot: terms.interestPercent,
    dailyAllowedHitsSnapshot: terms.dailyAllowedHits,
    totalAllowedHitsSnapshot: terms.dailyAllowedHits * plan.durationDays,
    usedTotalHits: 0,
    usedDaily: { day: sim.clock.day(), hits: 0 },
    status: 'active',
    activatedAt: sim.iso(),
    maturesAt: sim.iso(plan.durationDays * 86_400_000),
    completedAt: null,
  };
  sim.state.userPackages.push(pkg);
  const referrer = user.referredBy ? sim.state.users.get(user.referredBy) : undefined;
  if (referrer) payReferralMilestones(sim, referrer);
  return pkg;
}

export function currentPackageAmount(pkg: UserPackage): string {
  return pkg.customAmountUsdt ?? pkg.amountUsdtSnapshot;
}

/** Expires unpaid intents and applies wallet changes that are due (payments are confirmed from the chain). */
export function settle(sim: Sim) {
  const now = sim.now();
  for (const intent of sim.state.paymentIntents) {
    if (intent.status === 'pending' && Date.parse(intent.expiresAt) <= now) intent.status = 'expired';
  }
  for (const user of sim.state.users.values()) {
    const pending = user.withdrawalWallet.pendingRequest;
    if (pending && Date.parse(pending.availableAt) <= now) {
      user.withdrawalWallet = { address: pending.requestedWalletAddress, chainKey: pending.requestedWalletChainKey ?? user.withdrawalWallet.chainKey, pendingRequest: null };
      sim.notify(user.id, 'Withdrawal address changed', 'Your new withdrawal address is now active.', 'security');
    }
  }
}

/** Marks a paid intent confirmed and delivers what was paid for. */
export function confirmIntent(sim: Sim, intent: PaymentIntent) {
  const user = sim.state.users.get(intent.userId);
  if (!user) return;
  intent.status = 'confirmed';
  intent.confirmedAt = sim.iso();
  const txHash = intent.submittedTxHash ?? '';
  if (intent.targetType === 'package') {
    const plan = sim.state.packagePlans.find((p) => p.key === intent.targetKey);
    if (!plan) return;
    const amount = intent.customAmountUsdt ?? plan.fixedAmountUsdt;
    activatePackage(sim, user, plan, amount);
    user.packageSpentUsdt = fromMicros(toMicros(user.packageSpentUsdt) + toMicros(intent.expectedAmount));
    const title = intent.packageChangeKind === 'upgrade' ? `Package Upgrade · ${plan.name}` : `Package Purchase · ${plan.name}`;
    sim.record({ userId: user.id, type: 'packages', direction: 'debit', title, amountText: `-${intent.expectedAmount} USDT`, description: plan.name, txHash });
    sim.notify(user.id, 'Payment confirmed', `${plan.name} is now active.`, 'payment', null, { paymentIntentId: intent.id });
  } else if (intent.targetType === 'boost') {
    const offer = sim.state.boostOffers.find((b) => b.key === intent.targetKey);
    if (!offer) return;
    sim.state.userBoosts.push({
      id: sim.id('ubs'),
      userId: user.id,
      boostId: offer.id,
      boostKey: offer.key,
      nameSnapshot: offer.name,
      category: offer.category,
      effectValueSnapshot: offer.effectValue,
      priceUsdtSnapshot: offer.priceUsdt,
      activatedAt: sim.iso(),
      expiresAt: sim.iso(offer.durationDays * 86_400_000),
    });
    sim.record({ userId: user.id, type: 'boosts', direction: 'debit', title: `Boost Purchase · ${offer.name}`, amountText: `-${intent.expectedAmount} USDT`, description: offer.name, txHash });
    sim.notify(user.id, 'Payment confirmed', `${offer.name} is now active.`, 'payment', null, { paymentIntentId: intent.id });
  } else if (intent.targetType === 'withdrawal_fee' && intent.withdrawalSource) {
    try {
      createWithdrawalRecord(sim, user, intent.withdrawalSource.sourceType, intent.withdrawalSource.sourceId, intent.expectedAmount);
    } catch {
      // The source was used up meanwhile: the fee stays recorded as paid, and no second withdrawal is made.
    }
  }
}

export interface WithdrawalSource { sourceType: string; sourceId: string; eligible: boolean; amountUsdt: string; pkg?: UserPackage }

export function withdrawalSources(sim: Sim, user: User): WithdrawalSource[] {
  const sources: WithdrawalSource[] = [];
  for (const pkg of sim.state.userPackages) {
    if (pkg.userId !== user.id || (pkg.status !== 'active' && pkg.status !== 'completed')) continue;
    const eligible = pkg.status === 'completed' || Date.parse(pkg.maturesAt) <= sim.now();
    sources.push({ sourceType: 'premium_package', sourceId: pkg.id, eligible, amountUsdt: packagePayoutUsdt(pkg), pkg });
  }
  const points = user.points.free.available;
  sources.push({ sourceType: 'free_mode_reward', sourceId: `free_${user.id}`, eligible: points >= sim.state.config.freeRewardMinPoints, amountUsdt: freeRewardUsdt(sim, user) });
  return sources;
}

export function createWithdrawalRecord(sim: Sim, user: User, sourceType: string, sourceId: string, feeUsdt: string): Withdrawal {
  const source = withdrawalSources(sim, user).find((s) => s.sourceType === sourceType && s.sourceId === sourceId);
  if (!source || !source.eligible) throw conflict('This source is not eligible for withdrawal.', 'withdrawal_source_not_eligible');
  if (!user.withdrawalWallet.address) throw new HttpError(409, 'Add a withdrawal wallet address first.', 'withdrawal_wallet_required');
  if (sourceType === 'free_mode_reward') user.points.free.available = 0;
  const chain = chainByKey(user.withdrawalWallet.chainKey);
  const withdrawal: Withdrawal = {
    id: sim.id('wd'),
    userId: user.id,
    sourceType,
    sourceId,
    amountUsdt: source.amountUsdt,
    walletAddressSnapshot: user.withdrawalWallet.address,
    walletChainKeySnapshot: chain?.chainKey ?? null,
    walletChainNameSnapshot: chain?.chainName ?? null,
    status: 'pending',
    requestedAt: sim.iso(),
    feeUsdt,
  };
  if (source.pkg) source.pkg.status = 'withdrawn';
  sim.state.withdrawals.push(withdrawal);
  const title = sourceType === 'premium_package' ? 'Package Withdrawal Request' : 'Free Reward Withdrawal Request';
  sim.record({ userId: user.id, type: 'withdrawals', direction: 'debit', title, amountText: `-${source.amountUsdt} USDT`, description: `To ${withdrawal.walletAddressSnapshot}` });
  sim.notify(user.id, 'Withdrawal requested', `Your withdrawal of ${source.amountUsdt} USDT is being processed.`, 'withdrawal');
  return withdrawal;
}
