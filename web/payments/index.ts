// What the screens use from the payments folder. The wallet kit (wagmi, the
// relay connector) is loaded on demand: the dialog, the wallet card and the
// provider arrive as their own chunks the first time they are shown.
export { PaymentSummaryCard, type PaymentSummaryCardProps } from './PaymentSummaryCard';
export { TxHashCopyButton } from './TxHashCopyButton';
export {
  isExpiredLocally,
  isOpenIntent,
  isPayableIntent,
  FROZEN_PAYMENT_MESSAGE,
  UNAVAILABLE_METHOD_MESSAGE,
} from './intentRules';
export { openConnectDialog, type ConnectDialogRequest } from './connectDialogStore';
export { closeAndRefresh, paymentRefreshKeys, REFRESH_DELAY_MS } from './closeAndRefresh';
export { PaymentDialog, ConnectedWalletCard, WalletProvider, disconnectWalletKit } from './lazyWallet';
export type { PaymentDialogProps } from './PaymentDialog';
