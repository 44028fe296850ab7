// The withdrawals screen, for the app layer's tab table.
export { WithdrawalsScreen, type WithdrawalsScreenProps } from './WithdrawalsScreen';
export { WithdrawalSourceCard } from './WithdrawalSourceCard';
