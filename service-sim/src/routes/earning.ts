// Dashboard, tap sessions and batches, earning status.
import { HttpError, badRequest, conflict, integer, notFound, text } from '../http.js';
import type { Context, Router } from '../router.js';
import type { Sim } from '../sim.js';
import type { TapMode, User } from '../state.js';
import { fromMicros } from '../money.js';
import {
  activeBoosts,
  activePackage,
  boostEffect,
  creditPoints,
  freeRemaining,
  packageEarnedMicros,
  premiumRemaining,
  recordTapReward,
} from '../ledger.js';
import { userBoostView, userPackageView, userView } from '../views.js';

function pointsRecord(sim: Sim, user: User, modes: TapMode[]) {
  const day = sim.clock.day();
  let available = 0;
  let totalEarned = 0;
  let earnedToday = 0;
  for (const mode of modes) {
    const pool = user.points[mode];
    available += pool.available;
    totalEarned += pool.totalEarned;
    earnedToday += pool.earnedByDay[day] ?? 0;
  }
  return { available: String(available), totalEarned: String(totalEarned), earnedToday: String(earnedToday) };
}

function freeModeView(sim: Sim, user: User) {
  return {
    isEnabled: sim.state.config.freeModeEnabled,
    dailyHits: String(sim.state.config.freeDailyHits),
    remainingDailyHits: String(freeRemaining(sim, user)),
  };
}

export function dashboardView(sim: Sim, user: User) {
  const pkg = activePackage(sim, user.id);
  const remaining = premiumRemaining(sim, pkg);
  const earned = sim.state.userPackages.filter((p) => p.userId === user.id).reduce((sum, p) => sum + packageEarnedMicros(p), 0n);
  return {
    user: userView(user),
    profile: { nickname: user.profile.nickname || user.nickname },
    points: pointsRecord(sim, user, ['free', 'premium']),
    pointsByMode: { free: pointsRecord(sim, user, ['free']), premium: pointsRecord(sim, user, ['premium']) },
    tasks: { completedTotal: sim.state.taskClaims.filter((c) => c.userId === user.id).length },
    statistics: {
      totalReferrals: [...sim.state.users.values()].filter((u) => u.referredBy === user.id).length,
      totalPackageEarnedUsdt: fromMicros(earned),
      totalPackageSpentUsdt: user.packageSpentUsdt,
      accountCreatedAt: user.createdAt,
    },
    freeMode: freeModeView(sim, user),
    premium: {
      remainingDailyHits: String(remaining.daily),
      remainingTotalHits: String(remaining.total),
      activePackage: pkg ? userPackageView(pkg) : null,
    },
    activeBoosts: activeBoosts(sim, user.id).map(userBoostView),
  };
}

function startSession(ctx: Context) {
  const { sim, user, body } = ctx;
  const mode = body.mode;
  if (mode !== 'free' && mode !== 'premium') throw badRequest('mode must be "free" or "premium".');
  const clientSessionId = text(body, 'clientSessionId');
  const appPlatform = text(body, 'appPlatform', { required: false }) || 'web';
  let userPackageId: string | null = null;
  if (mode === 'free') {
    if (!sim.state.config.freeModeEnabled) throw conflict('Free mode is not active right now.', 'free_mode_disabled');
  } else {
    const pkg = activePackage(sim, user.id);
    if (!pkg) throw conflict('You have no active package.', 'no_active_package');
    if (body.userPackageId !== undefined && body.userPackageId !== pkg.id) throw badRequest('userPackageId is not your active package.');
    if (premiumRemaining(sim, pkg).total === 0) throw conflict('Your package taps are completed.', 'package_completed');
    userPackageId = pkg.id;
  }
  const id = sim.id('tap');
  sim.state.tapSessions.set(id, { id, userId: user.id, mode, userPackageId, clientSessionId, appPlatform, startedAt: sim.iso(), batches: new Map() });
  return { id, mode, userPackageId, startedAt: sim.state.tapSessions.get(id)!.startedAt };
}

/** The hits a batch may count: finger claims beyond the active boosts and impossible tap rates are not honoured. */
function plausibleHits(sim: Sim, user: User, raw: number, declaredFingers: number, durationMs: number): number {
  const fingers = boostEffect(sim, user.id, 'multifinger');
  const honoured = declaredFingers > fingers ? Math.floor((raw * fingers) / declaredFingers) : raw;
  const maxByRate = Math.ceil(((Math.max(durationMs, 0) + 1000) / 1000) * 25 * fingers);
  return Math.min(honoured, maxByRate);
}

function submitBatch(ctx: Context) {
  const { sim, user, body, params } = ctx;
  const session = sim.state.tapSessions.get(params.sessionId);
  if (!session || session.userId !== user.id) throw notFound('Tap session not found.');
  if (sim.state.config.failTapBatches) throw new HttpError(503, 'Service temporarily unavailable.', 'service_unavailable');
  const clientBatchId = text(body, 'clientBatchId');
  const previous = session.batches.get(clientBatchId);
  if (previous) return previous;
  const raw = integer(body, 'rawTapCount', 1);
  const declared = integer(body, 'declaredFingerCount', 1);
  const durationMs = integer(body, 'clientDurationMs', 0);
  for (const name of ['clientStartedAt', 'clientEndedAt']) {
    if (Number.isNaN(Date.parse(text(body, name)))) throw badRequest(`${name} must be a timestamp.`);
  }
  // A multiplier boost makes every tap count as that many hits, against the allowance and as points.
  const multiplier = boostEffect(sim, user.id, 'multiplier');
  const wanted = plausibleHits(sim, user, raw, declared, durationMs) * multiplier;
  let accepted: number;
  let packageCompleted = false;
  let remaining: { daily: number; total: number };
  if (session.mode === 'free') {
    accepted = Math.min(wanted, freeRemaining(sim, user));
    const day = sim.clock.day();
    user.freeUsage = { day, hits: (user.freeUsage.day === day ? user.freeUsage.hits : 0) + accepted };
    remaining = { daily: freeRemaining(sim, user), total: freeRemaining(sim, user) };
  } else {
    const pkg = sim.state.userPackages.find((p) => p.id === session.userPackageId);
    if (!pkg || pkg.status !== 'active') throw conflict('This tap session is no longer active.', 'tap_session_closed');
    accepted = Math.min(wanted, premiumRemaining(sim, pkg).daily);
    const day = sim.clock.day();
    pkg.usedDaily = { day, hits: (pkg.usedDaily.day === day ? pkg.usedDaily.hits : 0) + accepted };
    pkg.usedTotalHits += accepted;
    remaining = premiumRemaining(sim, pkg);
    if (remaining.total === 0) {
      pkg.status = 'completed';
      pkg.completedAt = sim.iso();
      packageCompleted = true;
      sim.notify(user.id, 'Package completed', `${pkg.nameSnapshot} has used all its taps. Its reward can now be withdrawn.`, 'package');
    }
  }
  const pointsEarned = accepted;
  if (pointsEarned > 0) {
    creditPoints(sim, user, session.mode, pointsEarned);
    recordTapReward(sim, user, session.mode, pointsEarned);
  }
  const result = {
    sessionId: session.id,
    clientBatchId,
    mode: session.mode,
    rawTapCount: raw,
    acceptedHits: accepted,
    rejectedHits: raw * multiplier - accepted,
    pointsEarned,
    remainingDailyHits: String(remaining.daily),
    remainingTotalHits: String(remaining.total),
    packageCompleted,
  };
  session.batches.set(clientBatchId, result);
  return result;
}

export function registerEarningRoutes(router: Router) {
  router.add('GET', '/me/dashboard', { auth: true }, ({ sim, user }) => dashboardView(sim, user));
  router.add('GET', '/me/free-mode/status', { auth: true }, ({ sim, user }) => freeModeView(sim, user));
  router.add('GET', '/me/packages/active', { auth: true }, ({ sim, user }) => {
    const pkg = activePackage(sim, user.id);
    return { activePackage: pkg ? userPackageView(pkg) : null, ...premiumRemainingView(sim, user) };
  });
  router.add('GET', '/me/packages', { auth: true }, ({ sim, user }) => ({
    items: sim.state.userPackages.filter((p) => p.userId === user.id).map(userPackageView).reverse(),
  }));
  router.add('GET', '/me/boosts/active', { auth: true }, ({ sim, user }) => ({ items: activeBoosts(sim, user.id).map(userBoostView) }));
  router.add('GET', '/me/boosts', { auth: true }, ({ sim, user }) => ({
    items: sim.state.userBoosts.filter((b) => b.userId === user.id).map(userBoostView).reverse(),
  }));

  router.add('POST', '/tap/sessions', { auth: true, mutating: true }, startSession);
  router.add('POST', '/tap/sessions/{sessionId}/batches', { auth: true, mutating: true }, submitBatch);
}

function premiumRemainingView(sim: Sim, user: User) {
  const remaining = premiumRemaining(sim, activePackage(sim, user.id));
  return { remainingDailyHits: String(remaining.daily), remainingTotalHits: String(remaining.total) };
}

