// Turns a service status or type code into a readable label.

const LABELS: Readonly<Record<string, string>> = {
  active: 'Active',
  inactive: 'Inactive',
  pending: 'Pending',
  submitted: 'Submitted',
  verifying: 'Verifying',
  confirmed: 'Confirmed',
  rejected: 'Rejected',
  expired: 'Expired',
  approved: 'Approved',
  paid: 'Paid',
  completed: 'Completed',
  cancelled: 'Cancelled',
  canceled: 'Cancelled',
  frozen: 'Frozen',
  banned: 'Banned',
  pending_verification: 'Pending Verification',
  pending_withdrawal: 'Pending Withdrawal',
  premium_package: 'Package Withdrawal',
  package_downgrade_refund: 'Downgrade Refund',
  free_mode_reward: 'Free Reward',
  admin_adjustment: 'Balance Adjustment',
  manual_balance_adjustment: 'Balance Adjustment',
  free_hits: 'Free Hits',
  premium_hits: 'Premium Hits',
  grant_boost: 'Boost Grant',
  boost_bundle: 'Boost Bundle',
  withdrawal_fee: 'Withdrawal Fee',
  external_url: 'External URL',
};

export function statusLabel(value: string | null | undefined, fallback = '—'): string {
  if (!value) return fallback;
  const code = value.trim().toLowerCase();
  if (!code) return fallback;
  if (Object.prototype.hasOwnProperty.call(LABELS, code)) return LABELS[code];
  return code
    .replace(/[._-]+/g, ' ')
    .replace(/\s+/g, ' ')
    .trim()
    .split(' ')
    .map((word) => word.charAt(0).toUpperCase() + word.slice(1))
    .join(' ');
}
