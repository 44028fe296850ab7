// Ledger, activity history, notifications and the wallet-connection log.
import { notFound, objectBody } from '../http.js';
import type { Router } from '../router.js';
import { page } from '../views.js';

/** "spending" is every debit; other filters name a record type. */
function matchesType(entry: { type: string; direction?: string }, type: string | null) {
  if (!type || type === 'all') return true;
  if (type === 'spending') return entry.type === 'spending' || entry.direction === 'debit';
  return entry.type === type;
}

export function registerRecordRoutes(router: Router) {
  // Newest first; records made in the same millisecond keep the order they were made in, newest first too
  // (ids count up), so a task reward and the group reward it unlocks always list the same way.
  const historyOf = (userId: string, type: string | null, all: { id: string; userId: string; type: string; direction?: string; createdAt: string }[]) =>
    all
      .filter((h) => h.userId === userId && matchesType(h, type))
      .sort((a, b) => Date.parse(b.createdAt) - Date.parse(a.createdAt) || (a.id < b.id ? 1 : a.id > b.id ? -1 : 0));

  router.add('GET', '/me/history', { auth: true }, ({ sim, user, query }) => {
    const items = historyOf(user.id, query.get('type'), sim.state.history).map((h) => {
      const { aggregateKey: _key, amount: _amount, userId: _user, ...rest } = h as typeof sim.state.history[number];
      return rest;
    });
    return page(items, query, 30);
  });

  router.add('GET', '/me/ledger', { auth: true }, ({ sim, user, query }) => {
    const items = historyOf(user.id, query.get('type'), sim.state.history).map((h) => {
      const { aggregateKey: _key, userId: _user, ...rest } = h as typeof sim.state.history[number];
      return rest;
    });
    return page(items, query, 30);
  });

  router.add('GET', '/me/notifications', { auth: true }, ({ sim, user, query }) => {
    const mine = sim.state.notifications.filter((n) => n.userId === user.id).sort((a, b) => Date.parse(b.createdAt) - Date.parse(a.createdAt));
    const readStatus = query.get('readStatus');
    const filtered = readStatus === 'unread' ? mine.filter((n) => !n.readAt) : readStatus === 'read' ? mine.filter((n) => n.readAt) : mine;
    const result = page(filtered.map(({ userId: _user, ...n }) => n), query, 20);
    return { ...result, unreadCount: mine.filter((n) => !n.readAt).length };
  });

  router.add('POST', '/me/notifications/{notificationId}/read', { auth: true }, ({ sim, user, params }) => {
    const notification = sim.state.notifications.find((n) => n.id === params.notificationId && n.userId === user.id);
    if (!notification) throw notFound('Notification not found.');
    notification.readAt ??= sim.iso();
    return { id: notification.id, readAt: notification.readAt };
  });

  router.add('POST', '/me/notifications/read-all', { auth: true }, ({ sim, user }) => {
    let updated = 0;
    for (const n of sim.state.notifications) {
      if (n.userId === user.id && !n.readAt) {
        n.readAt = sim.iso();
        updated += 1;
      }
    }
    return { updated };
  });

  router.add('GET', '/me/wallet-connections', { auth: true }, ({ user }) => ({ items: user.walletConnections }));
  router.add('POST', '/me/wallet-connections', { auth: true }, ({ sim, user, rawBody }) => {
    const record = { ...objectBody(rawBody), id: sim.id('wc'), recordedAt: sim.iso() };
    user.walletConnections.push(record);
    return record;
  });
}
