// Confirms or rejects a reported payment from its transaction on the intent's chain.
import { chainByKey } from './chains.js';
import { checkTransfer, chainClient } from './evm/verifyTransfer.js';
import { confirmIntent } from './payments.js';
import type { Sim } from './sim.js';
import type { PaymentIntent } from './state.js';

const POLL_MS = 250;

function stillCurrent(sim: Sim, intent: PaymentIntent) {
  // A reset replaces the state: a check that outlives it must not touch the new one.
  return sim.state.paymentIntents.includes(intent) && (intent.status === 'submitted' || intent.status === 'verifying');
}

function reject(sim: Sim, intent: PaymentIntent, reason: string) {
  intent.status = 'rejected';
  intent.rejectionReason = reason;
  sim.notify(intent.userId, 'Payment rejected', 'The reported transaction does not match this payment.', 'payment', null, { paymentIntentId: intent.id });
}

async function verify(sim: Sim, intent: PaymentIntent) {
  const chain = chainByKey(intent.chainKey);
  const local = chain && sim.localChains?.chains.find((c) => c.chainId === chain.chainId);
  // Without a chain to read, the stand-in cannot tell: the payment stays reported, never confirmed.
  if (!chain || !local || !intent.submittedTxHash || !intent.senderWalletAddress) return;
  intent.status = 'verifying';
  const client = chainClient(chain.chainId, local.rpcUrl);
  const deadline = Date.now() + sim.state.config.paymentVerifyTimeoutMs;
  const expected = {
    txHash: intent.submittedTxHash,
    amount: intent.expectedAmount,
    decimals: intent.tokenDecimalsSnapshot ?? 18,
    from: intent.senderWalletAddress,
    to: intent.recipientWalletSnapshot,
    token: intent.tokenContractSnapshot,
    confirmations: sim.state.config.paymentConfirmations,
  };
  for (;;) {
    let check;
    try {
      check = await checkTransfer(client, expected);
    } catch (error) {
      // The node not answering is a passing state, like an unmined transaction.
      check = { outcome: 'waiting' as const, reason: `chain unreachable: ${error instanceof Error ? error.message.split('\n')[0] : error}` };
    }
    if (!stillCurrent(sim, intent)) return;
    if (check.outcome === 'confirmed') {
      confirmIntent(sim, intent);
      return;
    }
    if (check.outcome === 'rejected') {
      reject(sim, intent, check.reason);
      return;
    }
    if (Date.now() >= deadline) {
      reject(sim, intent, `not settled in time (${check.reason})`);
      return;
    }
    await new Promise((done) => setTimeout(done, POLL_MS));
  }
}

/** Starts the chain check of a just-reported payment; its promise is kept until it settles. */
export function startVerification(sim: Sim, intent: PaymentIntent): Promise<void> {
  const running = verify(sim, intent)
    .catch((error) => {
      console.error('service-sim: payment check failed:', error instanceof Error ? error.message : error);
      if (stillCurrent(sim, intent)) reject(sim, intent, 'payment check failed');
    })
    .finally(() => {
      if (sim.verifications.get(intent.id) === running) sim.verifications.delete(intent.id);
    });
  sim.verifications.set(intent.id, running);
  return running;
}
