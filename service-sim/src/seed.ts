// The catalog, content and demo account the stand-in starts with.
import { hashPassword, type Sim } from './sim.js';
import type { Announcement, User } from './state.js';
import { activatePackage } from './payments.js';
import { creditPoints } from './ledger.js';

export const DEMO_EMAIL = 'demo@ravelbloom.example';
export const DEMO_PASSWORD = 'ravelbloom-demo';

export function newUser(sim: Sim, fields: { email: string; nickname: string; password: string }): User {
  const id = sim.id('usr');
  const emptyPool = () => ({ available: 0, totalEarned: 0, earnedByDay: {} });
  return {
    id,
    email: fields.email.toLowerCase(),
    username: fields.nickname,
    nickname: fields.nickname,
    passwordHash: hashPassword(fields.password),
    status: 'active',
    emailVerifiedAt: null,
    createdAt: sim.iso(),
    passwordChangedAt: null,
    twoFactor: { enabled: false, secret: null, pendingSecret: null, lastUsedAt: null, lastStep: -1 },
    profile: { firstName: '', lastName: '', nickname: '', dateOfBirth: '' },
    preferences: { themePreference: 'dark', languagePreference: 'en', notificationPreference: { inApp: true, email: true }, preferredTapMode: 'free' },
    referralCode: `RB${id.replace(/\D/g, '').slice(-4)}${sim.token(3).toUpperCase().replace(/[^A-Z0-9]/g, 'X')}`,
    referredBy: null,
    referralAppliedAt: null,
    points: { free: emptyPool(), premium: emptyPool() },
    freeUsage: { day: sim.clock.day(), hits: 0 },
    passkeys: [],
    withdrawalWallet: { address: null, chainKey: null, pendingRequest: null },
    walletConnections: [],
    packageSpentUsdt: '0',
  };
}

const HELP_HTML = `<h1>Help</h1><p>Learn how to use Ravelbloom safely and effectively.</p>
<h2>Tapping</h2><p>Free taps use your daily free energy. Premium taps require an active package.</p>
<h2>Packages</h2><p>Packages unlock premium tapping with a daily tap amount and a reward rate.</p>
<h2>Boosts</h2><p>Multiplier boosts increase reward value. Multifinger boosts count more taps per tap action.</p>
<h2>Tasks</h2><p>Some tasks require opening a link and waiting before claiming.</p>
<h2>Withdrawals</h2><p>Withdrawals require a withdrawal wallet address and may ask for your 6-digit code.</p>`;

const ABOUT_HTML = `<p>Ravelbloom is a rewards platform built around taps, tasks, referrals, packages, boosts, and wallet-based withdrawals.</p>
<p>This content comes from the local service stand-in.</p>`;

/** Everything that is not a user: catalog, content store, agreements, tasks, community posts. */
export function seedBase(sim: Sim) {
  const s = sim.state;
  const updatedAt = sim.iso(-20 * 86_400_000);
  s.currentAgreementKey = 'user-agreement-2026-01';
  s.agreements.set('user-agreement-2026-01', {
    key: 'user-agreement-2026-01',
    title: 'Terms of Service',
    content: '<h1>Terms of Service</h1><p>By using Ravelbloom you agree to use the service fairly and lawfully.</p><h2>Accounts</h2><p>One account per person. Keep your password safe.</p>',
    displayUpdatedDate: '2026-01-15',
    updatedAt,
  });
  s.agreements.set('privacy_policy', {
    key: 'privacy_policy',
    title: 'Privacy Policy',
    content: '<h1>Privacy Policy</h1><p>We keep the account data needed to run the service and never sell it.</p>',
    displayUpdatedDate: '2026-01-10',
    updatedAt,
  });
  const entry = (key: string, title: string, content: string) => ({ key, locale: 'en', title, content, updatedAt });
  s.contentEntries = [
    entry('help_page', 'Help', HELP_HTML),
    entry('about_page', 'About Ravelbloom', ABOUT_HTML),
    entry('desktop.update.latest_version', 'Latest desktop version', '4.0.0'),
    entry('desktop.update.url', 'Desktop download address', 'https://ravelbloom.example/download'),
  ];
  s.publicSettings = [
    { key: 'app.supported_languages', valueJson: [{ code: 'en', label: 'English' }] },
    { key: 'withdrawal.fee_usdt', valueJson: '0' },
  ];
  s.community = { usersTotal: 12840, onlineNow: 342, showUsersTotal: true, showOnlineNow: true };
  s.packagePlans = [
    { id: 'plan_starter', key: 'starter', name: 'Starter', shortDescription: 'A first step into premium tapping.', isCustom: false, fixedAmountUsdt: '100', sortOrder: 1, durationDays: 30, dailyAllowedHits: 200, interestPercent: '8', accentColor: '#4f9d69', badgeIconName: 'sprout' },
    { id: 'plan_premium', key: 'premium', name: 'Premium', shortDescription: 'More taps every day.', isCustom: false, fixedAmountUsdt: '500', sortOrder: 2, durationDays: 30, dailyAllowedHits: 800, interestPercent: '10', accentColor: '#3b82f6', badgeIconName: 'star' },
    { id: 'plan_elite', key: 'elite', name: 'Elite', shortDescription: 'The highest fixed package.', isCustom: false, fixedAmountUsdt: '1000', sortOrder: 3, durationDays: 45, dailyAllowedHits: 1500, interestPercent: '12', accentColor: '#a855f7', badgeIconName: 'crown' },
    {
      id: 'plan_custom', key: 'custom', name: 'Custom', shortDescription: 'Choose your own amount.', isCustom: true, fixedAmountUsdt: '', sortOrder: 4, durationDays: 60, dailyAllowedHits: 0, interestPercent: '14', accentColor: '', badgeIconName: '',
      customMinAmountUsdt: '1100', customMaxAmountUsdt: '200000',
      customBandsJson: [
        { minAmountUsdt: 1100, dailyHitsPer1000Usdt: 1600, interestPercent: 14 },
        { minAmountUsdt: 10000, dailyHitsPer1000Usdt: 1800, interestPercent: 16 },
      ],
    },
  ];
  s.boostOffers = [
    { id: 'boost_x2', key: 'multiplier_x2', name: 'Double Points', shortDescription: 'Every tap counts twice.', category: 'multiplier', priceUsdt: '15', effectValue: '2', sortOrder: 1, durationDays: 7, accentColor: '#f59e0b', imageIconName: 'zap' },
    { id: 'boost_x3', key: 'multiplier_x3', name: 'Triple Points', shortDescription: '', category: 'multiplier', priceUsdt: '35', effectValue: '3', sortOrder: 2, durationDays: 7, accentColor: '#ef4444', imageIconName: 'flame' },
    { id: 'boost_f2', key: 'multifinger_2', name: 'Two Fingers', shortDescription: 'Each press counts two taps.', category: 'multifinger', priceUsdt: '10', effectValue: '2', sortOrder: 1, durationDays: 7, accentColor: '#10b981', imageIconName: 'hand' },
    { id: 'boost_f5', key: 'multifinger_5', name: 'Five Fingers', shortDescription: 'Each press counts five taps.', category: 'multifinger', priceUsdt: '40', effectValue: '5', sortOrder: 2, durationDays: 7, accentColor: '#06b6d4', imageIconName: 'hand-metal' },
  ];
  s.tasks = [
    { id: 'task_follow', title: 'Follow Ravelbloom', description: 'Visit our community page.', linkUrl: 'https://ravelbloom.example/community', isRepeatable: false, cooldownSeconds: 0, requiredViewSeconds: 10, rewardPoints: 50, displayRewardText: '+50 points', rewardType: 'points', actionLabel: 'Visit', groupId: 'group_start' },
    { id: 'task_guide', title: 'Read the guide', description: 'Learn how earning works.', linkUrl: 'https://ravelbloom.example/guide', isRepeatable: false, cooldownSeconds: 0, requiredViewSeconds: 15, rewardPoints: 30, displayRewardText: null, rewardType: 'points', actionLabel: null, groupId: 'group_start' },
    { id: 'task_video', title: 'Watch the intro video', description: 'See how Ravelbloom works in two minutes.', linkUrl: 'https://youtu.be/ravelbloom-intro', isRepeatable: false, cooldownSeconds: 0, requiredViewSeconds: 15, rewardPoints: 40, displayRewardText: '+40 points', rewardType: 'points', actionLabel: 'Watch', groupId: null },
    { id: 'task_daily', title: 'Daily check-in', description: 'Open the daily news.', linkUrl: 'https://ravelbloom.example/news', isRepeatable: true, cooldownSeconds: 86_400, requiredViewSeconds: 5, rewardPoints: 20, displayRewardText: '+20 points', rewardType: 'points', actionLabel: 'Check in', groupId: null },
  ];
  s.taskGroups = [
    { id: 'group_start', name: 'Getting Started', description: 'Finish the first tasks for a bonus.', requiredTaskCount: 2, rewards: [{ displayRewardText: '+100 bonus points', rewardType: 'points', rewardPoints: 100 }] },
  ];
  s.referralMilestones = [
    { id: 'ms_3', title: 'Three package friends', description: 'Invite three friends who buy a package.', threshold: 3, rewardText: '+500 bonus points', rewardPoints: 500 },
  ];
  const post = (id: string, fields: Partial<Announcement> & { title: string; content: string; daysAgo: number }): Announcement => ({
    id,
    summary: '',
    importance: 'normal',
    isPinned: false,
    coverImageUrl: '',
    actionType: 'none',
    actionLabel: '',
    actionValue: '',
    reactionOptions: [],
    views: 100,
    publishedAt: sim.iso(-fields.daysAgo * 86_400_000),
    createdAt: sim.iso(-fields.daysAgo * 86_400_000),
    readBy: new Set(),
    reactions: new Map(),
    actionClicks: 0,
    ...fields,
  });
  s.announcements = [
    post('ann_welcome', { title: 'Welcome to Ravelbloom', content: 'Tap, complete tasks and invite friends to earn points.\nRead the help page to get started.', daysAgo: 10, isPinned: true, importance: 'important', views: 5400 }),
    post('ann_boosts', { title: 'New boosts available', content: 'Five Fingers is here: every press counts five taps for a week.', summary: 'Five Fingers boost launched.', daysAgo: 4, actionType: 'boosts', actionLabel: 'See boosts', views: 1800 }),
    post('ann_maintenance', { title: 'Scheduled maintenance', content: 'Purchases and withdrawals pause for about one hour on Sunday at 02:00 UTC.', summary: 'Purchases and withdrawals pause on Sunday.', daysAgo: 2, importance: 'critical', actionType: 'external_url', actionLabel: 'Status page', actionValue: 'https://ravelbloom.example/status', views: 900 }),
    post('ann_cover', { title: 'Community meetup photos', content: 'Thank you to everyone who joined the first Ravelbloom meetup.', daysAgo: 6, coverImageUrl: '/api/media/community-cover.png', views: 2100 }),
    post('ann_clip', { title: 'Tapping in two seconds', content: 'A short clip of the tap screen.', daysAgo: 3, coverImageUrl: '/api/media/community-clip.mp4', views: 640 }),
    post('ann_tasks', { title: 'Daily check-in task', content: 'A new repeatable task pays 20 points every day.', daysAgo: 1, views: 320 }),
  ];
}

/** The demo account: premium package, free mode, boosts, tasks, notifications and posts to show. */
export function seedDemo(sim: Sim): User {
  const s = sim.state;
  const demo = newUser(sim, { email: DEMO_EMAIL, nickname: 'demo', password: DEMO_PASSWORD });
  demo.createdAt = sim.iso(-60 * 86_400_000);
  demo.emailVerifiedAt = sim.iso(-60 * 86_400_000);
  demo.referralCode = 'DEMO2026';
  demo.profile = { firstName: 'Dana', lastName: 'Demo', nickname: 'Dana', dateOfBirth: '1990-04-12' };
  demo.preferences.preferredTapMode = 'premium';
  demo.withdrawalWallet = { address: '0x9f2B4C6D8E0A1b3c5d7e9f1A2B4C6D8e0f1A2b3C', chainKey: 'bsc', pendingRequest: null };
  demo.passkeys = [{ id: 'pk_old_laptop', name: 'Old laptop', createdAt: sim.iso(-40 * 86_400_000), lastUsedAt: sim.iso(-30 * 86_400_000) }];
  s.users.set(demo.id, demo);

  const byKey = (key: string) => s.packagePlans.find((p) => p.key === key)!;
  // A finished Starter package whose reward can be withdrawn, then the active Premium package.
  const finished = activatePackage(sim, demo, byKey('starter'), '100');
  finished.activatedAt = sim.iso(-50 * 86_400_000);
  finished.usedTotalHits = finished.totalAllowedHitsSnapshot;
  finished.status = 'completed';
  finished.completedAt = sim.iso(-20 * 86_400_000);
  const active = activatePackage(sim, demo, byKey('premium'), '500');
  active.activatedAt = sim.iso(-5 * 86_400_000);
  active.maturesAt = sim.iso(25 * 86_400_000);
  active.usedTotalHits = 3200;
  demo.packageSpentUsdt = '600';

  const boost = (key: string, daysLeft: number) => {
    const offer = s.boostOffers.find((b) => b.key === key)!;
    s.userBoosts.push({ id: sim.id('ubs'), userId: demo.id, boostId: offer.id, boostKey: offer.key, nameSnapshot: offer.name, category: offer.category, effectValueSnapshot: offer.effectValue, priceUsdtSnapshot: offer.priceUsdt, activatedAt: sim.iso(-2 * 86_400_000), expiresAt: sim.iso(daysLeft * 86_400_000) });
  };
  boost('multiplier_x2', 5);
  boost('multifinger_2', 3);

  creditPoints(sim, demo, 'free', 1450);
  creditPoints(sim, demo, 'premium', 6400);
  // Earned over the past days, not today.
  const earlier = sim.clock.day(sim.now() - 2 * 86_400_000);
  for (const pool of Object.values(demo.points)) pool.earnedByDay = { [earlier]: pool.totalEarned };
  s.taskClaims.push({ id: sim.id('clm'), userId: demo.id, taskId: 'task_guide', claimedAt: sim.iso(-3 * 86_400_000) });

  for (const [title, type, direction, amountText, daysAgo] of [
    ['Package Purchase · Starter', 'packages', 'debit', '-100 USDT', 50],
    ['Package Upgrade · Premium', 'packages', 'debit', '-500 USDT', 5],
    ['Boost Purchase · Double Points', 'boosts', 'debit', '-15 USDT', 2],
    ['Task Reward · Read the guide', 'tasks', 'credit', '+30 points', 3],
    ['Referral Reward · mira', 'referrals', 'credit', '+100 points', 8],
  ] as const) {
    sim.record({ userId: demo.id, type, direction, title, amountText, description: title.split(' · ')[1], createdAt: sim.iso(-daysAgo * 86_400_000) });
  }

  // Two invited friends, one of whom bought a package.
  for (const [nickname, withPackage] of [['mira', true], ['jonas', false]] as const) {
    const friend = newUser(sim, { email: `${nickname}@ravelbloom.example`, nickname, password: `${nickname}-password` });
    friend.emailVerifiedAt = sim.iso(-9 * 86_400_000);
    friend.referredBy = demo.id;
    friend.referralAppliedAt = sim.iso(-9 * 86_400_000);
    s.users.set(friend.id, friend);
    if (withPackage) activatePackage(sim, friend, byKey('starter'), '100');
  }

  sim.notify(demo.id, 'Welcome to Ravelbloom', 'Your account is ready. Start tapping to earn points.', 'system');
  sim.notify(demo.id, 'Payment confirmed', 'Premium is now active.', 'payment');
  sim.notify(demo.id, 'New community post', 'Scheduled maintenance', 'announcement', 'ann_maintenance');
  s.notifications[0].readAt = sim.iso(-1000);
  s.announcements.find((a) => a.id === 'ann_welcome')!.readBy.add(demo.id);
  s.announcements.find((a) => a.id === 'ann_boosts')!.reactions.set(demo.id, 'like');
  return demo;
}

export function seedAll(sim: Sim) {
  seedBase(sim);
  seedDemo(sim);
}
