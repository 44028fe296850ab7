// The icon set catalog cards can name. The service names icons by their kebab-case name
// ("hand-metal"); the set is the badge and boost motifs, not every icon the library has, so the
// catalog does not pull the whole library into the window's bundle.
import {
  Award, BadgeCheck, BadgeDollarSign, Bolt, Coins, Crown, Diamond, Flame, Flower, Gem, Gauge, Hand, HandMetal, Heart,
  Leaf, Medal, MousePointerClick, Rocket, Shield, ShieldCheck, Sparkles, Sprout, Star, Sun, Target, Timer, TrendingUp,
  Trophy, Users, Wallet, Zap, type LucideIcon,
} from 'lucide-react';

const ICONS: Record<string, LucideIcon> = {
  award: Award, 'badge-check': BadgeCheck, 'badge-dollar-sign': BadgeDollarSign, bolt: Bolt, coins: Coins, crown: Crown,
  diamond: Diamond, flame: Flame, flower: Flower, gem: Gem, gauge: Gauge, hand: Hand, 'hand-metal': HandMetal, heart: Heart,
  leaf: Leaf, medal: Medal, 'mouse-pointer-click': MousePointerClick, rocket: Rocket, shield: Shield, 'shield-check': ShieldCheck,
  sparkles: Sparkles, sprout: Sprout, star: Star, sun: Sun, target: Target, timer: Timer, 'trending-up': TrendingUp,
  trophy: Trophy, users: Users, wallet: Wallet, zap: Zap,
};

/** "HandMetal", "hand_metal" and "Hand Metal" all name "hand-metal". */
export function iconKey(name: string): string {
  return name
    .trim()
    .replace(/([a-z0-9])([A-Z])/g, '$1-$2')
    .replace(/[\s_]+/g, '-')
    .toLowerCase();
}

export function hasCatalogIcon(name: string): boolean {
  return Object.hasOwn(ICONS, iconKey(name));
}

export function catalogIcon(name: string): LucideIcon {
  return ICONS[iconKey(name)] ?? Medal;
}
