// Control API for tests and the demo only (never part of the real service): state, clock, mailbox, request log.
import { revokeAllSessions } from '../auth.js';
import { badRequest, integer, notFound, objectBody, text } from '../http.js';
import type { Router } from '../router.js';
import type { Sim } from '../sim.js';
import { defaultConfig, type Announcement, type SimConfig, type Task, type UserStatus } from '../state.js';
import { hotp, base32Decode } from '../totp.js';
import { newUser, seedAll, seedBase } from '../seed.js';
import { userView } from '../views.js';
import { activePackage } from '../ledger.js';
import { parseFaultRule } from '../faults.js';

function userByEmailOr404(sim: Sim, email: string) {
  const user = sim.userByEmail(email);
  if (!user) throw notFound('No user with that email.');
  return user;
}

export function resetState(sim: Sim, seed: boolean) {
  sim.reset();
  if (seed) seedAll(sim);
  else seedBase(sim);
}

export function registerControlRoutes(router: Router) {
  router.add('POST', '/reset', {}, ({ sim, body }) => {
    resetState(sim, body.seed !== false);
    return { ok: true };
  });

  router.add('POST', '/seed', {}, ({ sim }) => {
    resetState(sim, true);
    return { ok: true };
  });

  router.add('POST', '/users', {}, ({ sim, body }) => {
    const email = text(body, 'email').toLowerCase();
    if (sim.userByEmail(email)) throw badRequest('User exists.');
    const nickname = text(body, 'nickname', { required: false }) || email.split('@')[0].replace(/[^a-z0-9_]/g, '').padEnd(3, '0');
    const user = newUser(sim, { email, nickname, password: text(body, 'password', { trim: false }) });
    if (body.verified !== false) user.emailVerifiedAt = sim.iso();
    if (body.twoFactor === true) {
      user.twoFactor.enabled = true;
      user.twoFactor.secret = 'JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP';
    }
    sim.state.users.set(user.id, user);
    return { user: userView(user), twoFactorSecret: user.twoFactor.secret };
  });

  router.add('POST', '/users/status', {}, ({ sim, body }) => {
    const user = userByEmailOr404(sim, text(body, 'email'));
    const status = body.status as UserStatus;
    if (!['active', 'frozen', 'banned'].includes(status)) throw badRequest('status must be active, frozen or banned.');
    user.status = status;
    return { user: userView(user) };
  });

  // Sets or clears a user's personal details, so tests can make the profile incomplete.
  router.add('POST', '/users/profile', {}, ({ sim, body }) => {
    const user = userByEmailOr404(sim, text(body, 'email'));
    for (const name of ['firstName', 'lastName', 'nickname', 'dateOfBirth'] as const) {
      if (typeof body[name] === 'string') user.profile[name] = body[name] as string;
    }
    return { profile: { ...user.profile } };
  });

  router.add('POST', '/users/revoke-sessions', {}, ({ sim, body }) => {
    revokeAllSessions(sim, userByEmailOr404(sim, text(body, 'email')).id);
    return { ok: true };
  });

  // The current code of a user's authenticator, so browser tests can pass the second factor.
  router.add('GET', '/users/totp', {}, ({ sim, query }) => {
    const user = userByEmailOr404(sim, query.get('email') ?? '');
    const secret = user.twoFactor.secret ?? user.twoFactor.pendingSecret;
    if (!secret) throw notFound('This user has no two-factor secret.');
    return { code: hotp(base32Decode(secret), Math.floor(sim.now() / 30000)), secret };
  });

  // A user's tap sessions with the batches the stand-in accepted, oldest first.
  router.add('GET', '/tap-sessions', {}, ({ sim, query }) => {
    const user = userByEmailOr404(sim, query.get('email') ?? '');
    const items = [...sim.state.tapSessions.values()]
      .filter((s) => s.userId === user.id)
      .map((s) => ({ id: s.id, mode: s.mode, userPackageId: s.userPackageId, startedAt: s.startedAt, batches: [...s.batches.values()] }));
    return { items };
  });

  // Moves a user's active package close to its end: only `remainingTotalHits` taps left.
  router.add('POST', '/users/package-hits', {}, ({ sim, body }) => {
    const user = userByEmailOr404(sim, text(body, 'email'));
    const pkg = activePackage(sim, user.id);
    if (!pkg) throw notFound('This user has no active package.');
    const remaining = Number(body.remainingTotalHits);
    if (!Number.isInteger(remaining) || remaining < 0) throw badRequest('remainingTotalHits must be a whole number.');
    pkg.usedTotalHits = Math.max(0, pkg.totalAllowedHitsSnapshot - remaining);
    return { id: pkg.id, usedTotalHits: pkg.usedTotalHits, totalAllowedHitsSnapshot: pkg.totalAllowedHitsSnapshot };
  });

  // Publishes a community post; with notify true every user also gets a notification pointing to it.
  router.add('POST', '/announcements', {}, ({ sim, body }) => {
    const importance = body.importance ?? 'normal';
    if (!['normal', 'important', 'critical'].includes(importance as string)) throw badRequest('importance must be normal, important or critical.');
    const publishedAt = typeof body.publishedAt === 'string' && !Number.isNaN(Date.parse(body.publishedAt)) ? body.publishedAt : sim.iso();
    const post: Announcement = {
      id: sim.id('ann'),
      title: text(body, 'title'),
      content: text(body, 'content', { trim: false }),
      summary: text(body, 'summary', { required: false }),
      importance: importance as Announcement['importance'],
      isPinned: body.isPinned === true,
      coverImageUrl: text(body, 'coverImageUrl', { required: false }),
      actionType: text(body, 'actionType', { required: false }) || 'none',
      actionLabel: text(body, 'actionLabel', { required: false }),
      actionValue: text(body, 'actionValue', { required: false }),
      reactionOptions: Array.isArray(body.reactionOptions) ? (body.reactionOptions as Announcement['reactionOptions']) : [],
      views: typeof body.views === 'number' ? body.views : 0,
      publishedAt,
      createdAt: publishedAt,
      readBy: new Set(),
      reactions: new Map(),
      actionClicks: 0,
    };
    if (post.isPinned) for (const other of sim.state.announcements) other.isPinned = false;
    sim.state.announcements.push(post);
    if (body.notify === true) {
      for (const user of sim.state.users.values()) sim.notify(user.id, 'New community post', post.title, 'announcement', post.id);
    }
    return { id: post.id };
  });

  // Adds a task for every user, so tests can set up exactly the task they need.
  router.add('POST', '/tasks', {}, ({ sim, body }) => {
    const wholeOrZero = (name: string) => ((body[name] ?? null) === null ? 0 : integer(body, name));
    const optional = (name: string) => text(body, name, { required: false }) || null;
    const task: Task = {
      id: text(body, 'id', { required: false }) || sim.id('task'),
      title: text(body, 'title'),
      description: optional('description'),
      linkUrl: text(body, 'linkUrl'),
      isRepeatable: body.isRepeatable === true,
      cooldownSeconds: wholeOrZero('cooldownSeconds'),
      requiredViewSeconds: wholeOrZero('requiredViewSeconds'),
      rewardPoints: wholeOrZero('rewardPoints'),
      displayRewardText: optional('displayRewardText'),
      rewardType: text(body, 'rewardType', { required: false }) || 'points',
      actionLabel: optional('actionLabel'),
      groupId: optional('groupId'),
    };
    if (sim.state.tasks.some((t) => t.id === task.id)) throw badRequest('A task with that id exists.');
    sim.state.tasks.push(task);
    return { id: task.id };
  });

  router.add('POST', '/notifications', {}, ({ sim, body }) => {
    const user = userByEmailOr404(sim, text(body, 'email'));
    const announcementId = text(body, 'announcementId', { required: false }) || null;
    sim.notify(user.id, text(body, 'title'), text(body, 'body', { required: false }), text(body, 'channel', { required: false }) || 'system', announcementId);
    return { id: sim.state.notifications.at(-1)!.id };
  });

  router.add('POST', '/maintenance', {}, ({ sim, body }) => {
    sim.state.maintenance = {
      enabled: body.enabled === true,
      message: typeof body.message === 'string' ? body.message : 'Ravelbloom is under scheduled maintenance.',
    };
    return { ...sim.state.maintenance };
  });

  router.add('POST', '/content', {}, ({ sim, body }) => {
    const entries = Array.isArray(body.entries) ? body.entries : [];
    if (body.replace === true) sim.state.contentEntries = [];
    for (const raw of entries) {
      const entry = objectBody(raw);
      const key = text(entry, 'key');
      const locale = text(entry, 'locale', { required: false }) || 'en';
      sim.state.contentEntries = sim.state.contentEntries.filter((e) => !(e.key === key && e.locale === locale));
      if (entry.content === null) continue;
      sim.state.contentEntries.push({ key, locale, title: typeof entry.title === 'string' ? entry.title : key, content: String(entry.content ?? ''), updatedAt: sim.iso() });
    }
    return { entries: sim.state.contentEntries };
  });

  router.add('GET', '/mailbox', {}, ({ sim, query }) => {
    const to = query.get('to')?.toLowerCase();
    return { messages: sim.state.mailbox.filter((m) => !to || m.to === to) };
  });

  router.add('GET', '/clock', {}, ({ sim }) => ({ now: sim.iso() }));
  router.add('POST', '/clock', {}, ({ sim, body }) => {
    if (typeof body.advanceMs === 'number') sim.clock.advance(body.advanceMs);
    else if (typeof body.now === 'string' && !Number.isNaN(Date.parse(body.now))) sim.clock.set(Date.parse(body.now));
    else throw badRequest('Give advanceMs (number) or now (timestamp).');
    return { now: sim.iso() };
  });

  router.add('GET', '/config', {}, ({ sim }) => sim.state.config);
  router.add('POST', '/config', {}, ({ sim, body }) => {
    const defaults = defaultConfig();
    for (const [name, value] of Object.entries(body)) {
      if (!(name in defaults)) throw badRequest(`Unknown setting ${name}.`);
      if (typeof value !== typeof defaults[name as keyof SimConfig]) throw badRequest(`Setting ${name} has the wrong type.`);
      (sim.state.config as unknown as Record<string, unknown>)[name] = value;
    }
    return sim.state.config;
  });

  // Faults on /api paths (see faults.ts): errors, delays, refused connections and lost answers.
  router.add('POST', '/failures', {}, ({ sim, body }) => {
    const rules = Array.isArray(body.rules) ? body.rules : [];
    sim.state.failures = rules.map(parseFaultRule);
    return { rules: sim.state.failures };
  });
  // The rules with how often each matched and fired, so a test can wait for a fault to have happened.
  router.add('GET', '/failures', {}, ({ sim }) => ({ rules: sim.state.failures }));
  router.add('DELETE', '/failures', {}, ({ sim }) => {
    sim.state.failures = [];
    return { ok: true };
  });

  router.add('GET', '/requests', {}, ({ sim, query }) => {
    const path = query.get('path');
    const items = sim.state.requestLog.filter((r) => !path || r.path === path);
    return { count: items.length, items };
  });
  router.add('DELETE', '/requests', {}, ({ sim }) => {
    sim.state.requestLog = [];
    return { ok: true };
  });
}
