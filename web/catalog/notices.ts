// The notices the catalog shows: one place for their texts.
import { FROZEN_ACCOUNT_MESSAGE, type Notice } from '../shell';

const danger = (title: string, message: string, action?: { label: string; tab: string }): Notice => ({
  tone: 'danger',
  title,
  message,
  ...(action ? { actionLabel: action.label, actionTab: action.tab } : {}),
});

const OPEN_ACTIVITY = { label: 'Open Activity', tab: 'history' };

export const notices = {
  frozen: () => danger('Account frozen', FROZEN_ACCOUNT_MESSAGE),
  couldNotCheckPackage: (message: string) => danger('Could not check package', message),
  couldNotCheckBoost: (message: string) => danger('Could not check boost', message),
  packageUnavailable: () => danger('Package unavailable', 'This package is no longer available.'),
  invalidAmount: () => danger('Invalid amount', 'Enter an amount inside the allowed custom package range.'),
  packageActive: () => danger('Package already active', 'You already have this package amount active.'),
  changeUnavailable: (label: string) => danger('Package change unavailable', label),
  paymentMethodNeeded: () => danger('Payment method needed', 'Choose a payment network before continuing.'),
  withdrawalAddressNeeded: () =>
    danger(
      'Withdrawal address needed',
      'Add your withdrawal address before downgrading. We need it so the refund difference can be sent to your wallet.',
      { label: 'Add Withdrawal Address', tab: 'wallet' },
    ),
  packageChangeFailed: (message: string) => danger('Package change failed', message),
  boostUnavailable: () => danger('Boost unavailable', 'This boost is no longer available.'),
  boostOwned: (reason: string) => danger('Boost already owned', reason || 'This boost cannot be purchased right now.'),
  boostPurchaseFailed: (message: string) => danger('Boost purchase unavailable', message),
  existingPaymentFailed: (message: string) =>
    danger('Existing payment found', message || 'Open Activity to continue or review the existing payment.', OPEN_ACTIVITY),
  paymentFinalizing: (kind: 'package' | 'boost'): Notice => ({
    tone: 'success',
    title: 'Payment is being finalized',
    message: `Your ${kind} payment is already confirmed and is being finalized. You do not need to pay again.`,
    actionLabel: OPEN_ACTIVITY.label,
    actionTab: OPEN_ACTIVITY.tab,
  }),
  packageDowngraded: (): Notice => ({
    tone: 'success',
    title: 'Package downgraded',
    message: 'Your package was downgraded successfully. A refund withdrawal request was created for the difference.',
    actionLabel: 'View Withdrawals',
    actionTab: 'wallet',
  }),
  packageChanged: (): Notice => ({
    tone: 'success',
    title: 'Package changed',
    message: 'Your package was changed successfully.',
    actionLabel: 'View Package',
    actionTab: 'packages',
  }),
};
