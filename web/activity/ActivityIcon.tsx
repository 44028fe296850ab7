// The icon badge of a record, coloured by its tone.
import { ArrowDownLeft, ArrowUpRight, Gift, PackageCheck, Send, Sparkles, Users, Zap } from 'lucide-react';
import type { IconComponent } from '../shell';
import { activityIcon, activityTone, type ActivityIconName } from './activityRules';

const ICONS: Record<ActivityIconName, IconComponent> = {
  send: Send,
  gift: Gift,
  users: Users,
  'package-check': PackageCheck,
  zap: Zap,
  'arrow-down-left': ArrowDownLeft,
  'arrow-up-right': ArrowUpRight,
  sparkles: Sparkles,
};

export function ActivityIcon({ type, direction }: { type: string; direction: string }) {
  const name = activityIcon(type, direction);
  const Icon = ICONS[name];
  return (
    <span className={`activity-badge activity-tone--${activityTone(type, direction)}`} data-icon={name}>
      <Icon size={18} aria-hidden />
    </span>
  );
}
