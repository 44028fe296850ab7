// The payment dialog's derived flags and its pay button label.
import { statusLabel } from '../shell/helpers/statusLabel';
import { isFinalStatus, isPayableHere, isSubmittedStatus } from './intentRules';
import { PROGRESS } from './payWithWallet';

export interface DialogState {
  status: string | undefined;
  submittedTxHash: string | undefined;
  frozen: boolean;
  hasTargetChain: boolean;
  kitSwitching: boolean;
  waitingForWallet: boolean;
  progress: string | null;
  walletConnected: boolean;
}

export interface DialogFlags {
  busy: boolean;
  submitted: boolean;
  payableHere: boolean;
  payEnabled: boolean;
  label: string;
}

export function dialogFlags(state: DialogState): DialogFlags {
  const finalProgress = state.progress === PROGRESS.submitted;
  const busy = state.kitSwitching || state.waitingForWallet || (state.progress !== null && !finalProgress);
  const submitted = isSubmittedStatus(state.status) || finalProgress;
  const payableHere = isPayableHere(state);
  const payEnabled = !state.frozen && state.hasTargetChain && !busy && payableHere && !submitted && !isFinalStatus(state.status);
  return { busy, submitted, payableHere, payEnabled, label: payButtonLabel(state, { busy, submitted, payableHere }) };
}

function payButtonLabel(state: DialogState, flags: Pick<DialogFlags, 'busy' | 'submitted' | 'payableHere'>): string {
  if (state.frozen) return 'Account Frozen';
  if (state.status === 'confirmed') return 'Confirmed';
  if (state.status === 'expired' || state.status === 'rejected') return statusLabel(state.status);
  if (flags.submitted || !flags.payableHere) return 'Waiting for Confirmation';
  if (flags.busy) return 'Processing...';
  if (state.walletConnected) return 'Pay Now';
  return 'Connect Wallet';
}
