// Control API for payment tests: the local chains and their funded test keys, intents made
// directly for a user, an intent's inner state, and waiting for a payment's chain check.
import { CHAINS, PAYMENT_TOKENS } from '../chains.js';
import { badRequest, notFound, text } from '../http.js';
import { createIntent } from '../payments.js';
import type { Router } from '../router.js';
import { DEMO_EMAIL } from '../seed.js';
import type { Sim } from '../sim.js';
import type { PaymentIntent } from '../state.js';
import { paymentIntentView } from '../views.js';

function intentOr404(sim: Sim, id: string): PaymentIntent {
  const intent = sim.state.paymentIntents.find((i) => i.id === id);
  if (!intent) throw notFound('No payment intent with that id.');
  return intent;
}

const inner = (intent: PaymentIntent) => ({
  ...paymentIntentView(intent),
  userId: intent.userId,
  walletSignature: intent.walletSignature,
  rejectionReason: intent.rejectionReason,
});

export function registerPaymentControlRoutes(router: Router) {
  router.add('GET', '/chains', {}, ({ sim }) => {
    const local = sim.localChains;
    return {
      running: !!local,
      chains: (local?.chains ?? []).map((c) => {
        const chain = CHAINS.find((known) => known.chainId === c.chainId);
        const token = PAYMENT_TOKENS.find((t) => t.chainKey === chain?.chainKey);
        return { ...c, chainKey: chain?.chainKey ?? null, chainName: chain?.chainName ?? null, paymentTokenId: token?.id ?? null, recipientWallet: chain?.recipientWallet ?? null, publicRpcUrl: chain?.rpcUrl ?? null };
      }),
      accounts: local?.accounts ?? [],
    };
  });

  // An intent for a user (the demo account unless told) without going through a purchase.
  // chainKey "none" makes an intent that names no chain.
  router.add('POST', '/payment-intents', {}, ({ sim, body }) => {
    const email = text(body, 'email', { required: false }) || DEMO_EMAIL;
    const user = sim.userByEmail(email);
    if (!user) throw notFound('No user with that email.');
    const chainKey = text(body, 'chainKey', { required: false }) || 'bsc';
    const token = PAYMENT_TOKENS.find((t) => t.chainKey === chainKey);
    const targetType = (text(body, 'targetType', { required: false }) || 'boost') as PaymentIntent['targetType'];
    if (!['package', 'boost', 'withdrawal_fee'].includes(targetType)) throw badRequest('targetType must be package, boost or withdrawal_fee.');
    const defaultKey = targetType === 'package' ? sim.state.packagePlans[0]?.key : sim.state.boostOffers[0]?.key;
    const expectedAmount = text(body, 'expectedAmount', { required: false }) || '15';
    if (!/^\d+(\.\d+)?$/.test(expectedAmount)) throw badRequest('expectedAmount must be a decimal number.');
    const intent = createIntent(sim, {
      userId: user.id,
      targetType,
      targetKey: text(body, 'targetKey', { required: false }) || defaultKey || '',
      expectedAmount,
      paymentTokenId: token?.id ?? '',
      chainKey,
    });
    return inner(intent);
  });

  router.add('GET', '/payment-intents/{intentId}', {}, ({ sim, params }) => inner(intentOr404(sim, params.intentId)));

  // Answers once the reported payment's chain check has come to a verdict (or none is running).
  router.add('POST', '/payment-intents/{intentId}/settled', {}, async ({ sim, params }) => {
    const intent = intentOr404(sim, params.intentId);
    await sim.verifications.get(intent.id);
    return inner(intent);
  });
}
