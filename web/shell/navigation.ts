// The main shell's tabs, in display order.
import {
  Bell,
  CircleQuestionMark,
  FileText,
  Gift,
  History,
  House,
  Info,
  Package,
  Settings,
  ShieldCheck,
  Users,
  Wallet,
  Zap,
} from 'lucide-react';
import type { IconComponent } from './widgets/PageHeader';
import type { TabKey } from './tabKeys';

export { TAB_KEYS, isTabKey, type TabKey } from './tabKeys';

export interface NavItem {
  key: TabKey;
  label: string;
  icon: IconComponent;
  spacerBefore?: boolean;
  /** The text key of the subtitle; none for the fixed subtitles. */
  subtitleKey: string | null;
  subtitle: string;
}

const item = (
  key: TabKey,
  label: string,
  icon: IconComponent,
  subtitle: string,
  options: { spacerBefore?: boolean; fixedSubtitle?: boolean } = {},
): NavItem => ({
  key,
  label,
  icon,
  spacerBefore: options.spacerBefore,
  subtitleKey: options.fixedSubtitle ? null : `web.page.${key}.subtitle`,
  subtitle,
});

export const NAV_ITEMS: readonly NavItem[] = [
  item('dashboard', 'Dashboard', House, 'Overview of your balances, spending, earnings, referrals, and account status.'),
  item('tap', 'Tap to Earn', Zap, 'Use the tap button to earn points from available free or premium taps.'),
  item('packages', 'Packages', Package, 'Buy investment packages and track premium earning capacity.'),
  item('boosts', 'Boosts', Zap, 'Buy active earning multipliers and multifinger boosts.'),
  item('tasks', 'Tasks & Rewards', Gift, 'Complete tasks and track task-group progress.'),
  item('referrals', 'Referrals', Users, 'Share your code and track referral progress.'),
  item('wallet', 'Withdrawals', Wallet, 'Manage your withdrawal address and withdrawal requests.', {
    spacerBefore: true,
    fixedSubtitle: true,
  }),
  item('history', 'Activity', History, 'Review rewards, spending, packages, boosts, and withdrawals.', { fixedSubtitle: true }),
  item(
    'notifications',
    'Notifications',
    Bell,
    'Review account messages, reward events, payment status, and system notifications.',
    { spacerBefore: true },
  ),
  item('updates', 'Community', FileText, 'Read the latest Community posts.'),
  item('profile', 'Profile', Users, 'Manage your account details and personal information.', { spacerBefore: true }),
  item('settings', 'Settings', Settings, 'Manage appearance, notifications, and account security.'),
  item('help', 'Help', CircleQuestionMark, 'Learn how to use the app safely and effectively.', { spacerBefore: true }),
  item('about', 'About Us', Info, 'Learn more about Ravelbloom and how the platform works.'),
  item('terms', 'Terms', FileText, 'Review the rules for using Ravelbloom.'),
  item('privacy', 'Privacy', ShieldCheck, 'Review how account and platform data is handled.'),
];

export function navItem(key: TabKey): NavItem {
  return NAV_ITEMS.find((entry) => entry.key === key) as NavItem;
}
