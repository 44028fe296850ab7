// How catalog cards look and what their eligibility reasons say.
import type { BoostOffer, PackagePlan } from '../client';

const PACKAGE_PALETTE = ['#cd7f32', '#c0c0c0', '#f6c453', '#e6a4b4', '#d7dde8', '#67e8f9', '#38bdf8'];
const BOOST_PALETTE = ['#f59e0b', '#fb7185', '#a78bfa', '#38bdf8', '#2dd4bf', '#6bff2f'];

/** Tier words in a plan's name, in the order they are tested, with their colour and icon. */
const TIERS: { word: string; accent: string; icon: string }[] = [
  { word: 'custom', accent: '#38bdf8', icon: 'badge-dollar-sign' },
  { word: 'bronze', accent: '#cd7f32', icon: 'medal' },
  { word: 'silver', accent: '#c0c0c0', icon: 'shield' },
  { word: 'rose', accent: '#e6a4b4', icon: 'heart' },
  { word: 'gold', accent: '#f6c453', icon: 'crown' },
  { word: 'platinum', accent: '#d7dde8', icon: 'shield-check' },
  { word: 'diamond', accent: '#67e8f9', icon: 'gem' },
];

const set = (value: string | undefined) => (value !== undefined && value.trim() !== '' ? value.trim() : undefined);

function tierOf(plan: PackagePlan) {
  if (plan.isCustom) return TIERS[0];
  const name = (plan.name ?? '').toLowerCase();
  return TIERS.find((tier) => name.includes(tier.word));
}

export function packageAccent(plan: PackagePlan, position: number): string {
  return set(plan.accentColor) ?? tierOf(plan)?.accent ?? PACKAGE_PALETTE[position % PACKAGE_PALETTE.length];
}

/** The icon's name: the service's own choice when the icon set has it, else by the plan's tier. */
export function packageIconName(plan: PackagePlan, hasIcon: (name: string) => boolean): string {
  const named = set(plan.badgeIconName);
  if (named && hasIcon(named)) return named;
  return tierOf(plan)?.icon ?? 'medal';
}

export function boostAccent(boost: BoostOffer, position: number): string {
  const category = (boost.category ?? '').toLowerCase();
  if (set(boost.accentColor)) return set(boost.accentColor) as string;
  if (category.includes('multifinger')) return '#f59e0b';
  if (category.includes('multiplier')) return '#a78bfa';
  return BOOST_PALETTE[position % BOOST_PALETTE.length];
}

export function boostIconName(boost: BoostOffer, hasIcon: (name: string) => boolean): string {
  const named = set(boost.imageIconName);
  if (named && hasIcon(named)) return named;
  return (boost.category ?? '').toLowerCase().includes('multifinger') ? 'users' : 'target';
}

const REASONS: Record<string, string> = {
  pending_payment_exists: 'You already have a pending payment. You can continue it or cancel it from Activity.',
  package_payment_being_verified: 'Your package payment is being checked. Open Activity to view its status.',
  package_payment_being_finalized:
    'Your confirmed package payment is being finalized. Wait for it to finish before starting another package payment.',
  equal_or_stronger_boost_active: 'You already have an equal or stronger boost active.',
  boost_payment_pending: 'You already have a pending boost payment in this category.',
  boost_payment_being_verified: 'Your boost payment in this category is being checked.',
  boost_payment_being_finalized: 'Your confirmed boost payment in this category is being finalized.',
};

/** Reasons that point at a payment the Activity tab shows. */
const ACTIVITY_REASONS = new Set(['pending_payment_exists', 'package_payment_being_verified', 'package_payment_being_finalized']);

export function reasonText(reason: string | null | undefined): string {
  if (!reason || reason === 'active_package_exists') return '';
  return Object.hasOwn(REASONS, reason) ? REASONS[reason] : reason.replaceAll('_', ' ');
}

export function packagesBanner(eligibility: { canBuyPackage?: boolean; reason?: string } | undefined): { text: string; openActivity: boolean } {
  const reason = eligibility?.reason ?? '';
  const text = reasonText(reason) || (reason === '' && eligibility?.canBuyPackage !== true ? 'Package purchase is currently unavailable.' : '');
  return { text, openActivity: text !== '' && ACTIVITY_REASONS.has(reason) };
}

export function categoryLabel(category: string | undefined): string {
  if (category === 'multifinger') return 'Multifinger';
  if (category === 'multiplier') return 'Multiplier';
  return (category ?? '').replaceAll('_', ' ');
}
