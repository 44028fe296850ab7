// How the activity screen names, labels, colours and filters history records the service composed.

export const ACTIVITY_FILTERS = ['all', 'earnings', 'spending', 'withdrawals', 'tasks', 'referrals', 'packages', 'boosts'] as const;
export type ActivityFilter = (typeof ACTIVITY_FILTERS)[number];

/** "all" → "All"; otherwise "_" becomes a space and every word starts upper case. */
export function filterLabel(value: string): string {
  if (value === 'all') return 'All';
  return value
    .replace(/_/g, ' ')
    .split(' ')
    .map((word) => (word ? word[0].toUpperCase() + word.slice(1) : word))
    .join(' ');
}

const KNOWN_TITLES: Record<string, string> = {
  'downgrade refund request': 'Downgrade Refund',
  'package downgrade withdrawal request': 'Downgrade Refund',
  'package downgrade refund': 'Downgrade Refund',
  'package downgrade': 'Downgrade',
  'package upgrade payment': 'Upgrade Payment',
  'package payment': 'Package Payment',
  'package purchase': 'Package Payment',
  'premium package payment': 'Package Payment',
  'boost payment': 'Boost Payment',
  'withdrawal request': 'Withdrawal',
  'withdrawal wallet updated': 'Wallet Updated',
  'package activated by admin': 'Package Activated',
  'package deactivated by admin': 'Package Deactivated',
};

function stripSuffixes(title: string): string {
  return title
    .replace(/ by admin$/i, '')
    .replace(/ withdrawal request$/i, '')
    .trim();
}

/** "Package Purchase By Admin · Gold" → "Gold Package Purchase"; known titles get their short form. */
export function normaliseTitle(title: string | null | undefined): string {
  if (!title) return 'Activity';
  const trimmed = title.trim();
  const separator = trimmed.indexOf(' · ');
  if (separator >= 0) {
    const rest = trimmed.slice(separator + 3).trim();
    const first = stripSuffixes(trimmed.slice(0, separator));
    if (rest && first) return `${rest} ${first}`;
  }
  return KNOWN_TITLES[trimmed.toLowerCase()] ?? stripSuffixes(trimmed);
}

/** The chip label of a record's type. */
export function typeLabel(type: string): string {
  const t = type.toLowerCase();
  if (t.includes('downgrade') && t.includes('withdraw')) return 'Refund';
  const words: [string, string][] = [
    ['withdraw', 'Withdrawal'],
    ['package', 'Package'],
    ['boost', 'Boost'],
    ['referral', 'Referral'],
    ['task', 'Task'],
    ['reward', 'Reward'],
    ['earning', 'Earning'],
    ['spending', 'Spending'],
  ];
  for (const [word, label] of words) if (t.includes(word)) return label;
  return filterLabel(type);
}

export type ActivityIconName = 'send' | 'gift' | 'users' | 'package-check' | 'zap' | 'arrow-down-left' | 'arrow-up-right' | 'sparkles';

export function activityIcon(type: string, direction: string): ActivityIconName {
  const t = type.toLowerCase();
  if (t.includes('withdraw')) return 'send';
  if (t.includes('task')) return 'gift';
  if (t.includes('referral')) return 'users';
  if (t.includes('package')) return 'package-check';
  if (t.includes('boost')) return 'zap';
  if (t.includes('spending') || direction === 'debit') return 'arrow-down-left';
  if (t.includes('earning') || direction === 'credit') return 'arrow-up-right';
  return 'sparkles';
}

export type ActivityTone = 'success' | 'danger' | 'primary' | 'neutral';

export function activityTone(type: string, direction: string): ActivityTone {
  const t = type.toLowerCase();
  if (direction === 'credit' || t.includes('earning')) return 'success';
  if (direction === 'debit' || t.includes('spending')) return 'danger';
  if (t.includes('withdraw') || t.includes('package') || t.includes('boost')) return 'primary';
  return 'neutral';
}

/** The header line under the total. */
export function totalCaption(filter: ActivityFilter): string {
  return filter === 'all' ? 'Total activity records' : `${filterLabel(filter)} records`;
}
