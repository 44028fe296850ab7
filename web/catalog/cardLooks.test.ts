import { describe, expect, it } from 'vitest';
import type { PackagePlan } from '../client';
import { boostAccent, boostIconName, categoryLabel, packageAccent, packageIconName, packagesBanner, reasonText } from './cardLooks';
import { catalogIcon, hasCatalogIcon } from './catalogIcons';
import { Crown, HandMetal, Medal } from 'lucide-react';

const plan = (name: string, extra: Partial<PackagePlan> = {}): PackagePlan => ({ name, isCustom: false, accentColor: '', badgeIconName: '', ...extra });

describe('package card look', () => {
  it.each([
    ['its own colour and icon', plan('Gold', { accentColor: '#123456', badgeIconName: 'sprout' }), 0, '#123456', 'sprout'],
    ['an icon the set lacks falls back to the name', plan('Gold', { badgeIconName: 'no-such-icon' }), 0, '#f6c453', 'crown'],
    ['a PascalCase icon name', plan('Plain', { badgeIconName: 'HandMetal' }), 0, '#cd7f32', 'HandMetal'],
    ['the custom plan', plan('Flexible', { isCustom: true }), 3, '#38bdf8', 'badge-dollar-sign'],
    ['"custom" in the name', plan('My CUSTOM tier'), 3, '#38bdf8', 'badge-dollar-sign'],
    ['bronze', plan('Bronze Starter'), 3, '#cd7f32', 'medal'],
    ['silver', plan('Silver'), 3, '#c0c0c0', 'shield'],
    ['rose is tested before gold', plan('Rose Gold'), 3, '#e6a4b4', 'heart'],
    ['gold', plan('gold plus'), 3, '#f6c453', 'crown'],
    ['platinum', plan('Platinum'), 3, '#d7dde8', 'shield-check'],
    ['diamond', plan('Diamond'), 3, '#67e8f9', 'gem'],
    ['no tier word: palette by position', plan('Starter'), 2, '#f6c453', 'medal'],
    ['palette wraps at 7', plan('Starter'), 8, '#c0c0c0', 'medal'],
  ])('%s', (_, p, position, accent, icon) => {
    expect(packageAccent(p, position)).toBe(accent);
    expect(packageIconName(p, hasCatalogIcon)).toBe(icon);
  });

  it('resolves icon names to the set, whatever their spelling', () => {
    expect([catalogIcon('hand-metal'), catalogIcon('HandMetal'), catalogIcon('hand_metal'), catalogIcon('Crown')]).toEqual([HandMetal, HandMetal, HandMetal, Crown]);
    expect(catalogIcon('unknown')).toBe(Medal);
  });
});

describe('boost card look', () => {
  it.each([
    ['its own colour and icon', { category: 'multiplier', accentColor: '#010203', imageIconName: 'zap' }, 0, '#010203', 'zap'],
    ['multifinger', { category: 'multifinger' }, 4, '#f59e0b', 'users'],
    ['a category containing multiplier', { category: 'super_multiplier' }, 4, '#a78bfa', 'target'],
    ['unknown icon name', { category: 'multifinger', imageIconName: 'nope' }, 0, '#f59e0b', 'users'],
    ['other category: palette by position', { category: 'speed' }, 1, '#fb7185', 'target'],
    ['palette wraps at 6', { category: 'speed' }, 11, '#6bff2f', 'target'],
  ])('%s', (_, boost, position, accent, icon) => {
    expect(boostAccent(boost, position)).toBe(accent);
    expect(boostIconName(boost, hasCatalogIcon)).toBe(icon);
  });
});

describe('eligibility texts', () => {
  it.each([
    [null, ''],
    ['', ''],
    ['active_package_exists', ''],
    ['pending_payment_exists', 'You already have a pending payment. You can continue it or cancel it from Activity.'],
    ['package_payment_being_verified', 'Your package payment is being checked. Open Activity to view its status.'],
    ['package_payment_being_finalized', 'Your confirmed package payment is being finalized. Wait for it to finish before starting another package payment.'],
    ['equal_or_stronger_boost_active', 'You already have an equal or stronger boost active.'],
    ['boost_payment_pending', 'You already have a pending boost payment in this category.'],
    ['boost_payment_being_verified', 'Your boost payment in this category is being checked.'],
    ['boost_payment_being_finalized', 'Your confirmed boost payment in this category is being finalized.'],
    ['maintenance_mode', 'maintenance mode'],
    ['toString', 'toString'],
  ])('reason %j reads %j', (reason, text) => {
    expect(reasonText(reason)).toBe(text);
  });

  it.each([
    [{ canBuyPackage: true }, '', false],
    [{ canBuyPackage: true, reason: 'active_package_exists' }, '', false],
    [{ canBuyPackage: false }, 'Package purchase is currently unavailable.', false],
    [{ canBuyPackage: false, reason: 'pending_payment_exists' }, 'You already have a pending payment. You can continue it or cancel it from Activity.', true],
    [{ canBuyPackage: false, reason: 'package_payment_being_verified' }, 'Your package payment is being checked. Open Activity to view its status.', true],
    [{ canBuyPackage: false, reason: 'package_payment_being_finalized' }, expect.stringContaining('being finalized'), true],
    [{ canBuyPackage: false, reason: 'account_frozen' }, 'account frozen', false],
    [{ canBuyPackage: false, reason: 'active_package_exists' }, '', false],
  ])('banner of %j', (eligibility, text, openActivity) => {
    expect(packagesBanner(eligibility)).toEqual({ text, openActivity });
  });

  it.each([
    ['multifinger', 'Multifinger'],
    ['multiplier', 'Multiplier'],
    ['time_warp_x', 'time warp x'],
  ])('category %j reads %j', (category, label) => {
    expect(categoryLabel(category)).toBe(label);
  });
});
