// The stand-in's state plus the small services every route shares.
import { randomBytes, scryptSync, timingSafeEqual } from 'node:crypto';
import { SimClock } from './clock.js';
import type { LocalChains } from './evm/localChain.js';
import { emptyState, newId, type HistoryEntry, type SimState, type User } from './state.js';

export class Sim {
  state: SimState = emptyState();
  readonly clock = new SimClock();
  /** The local EVM chains payments are checked on; without them a reported payment is never confirmed. */
  localChains: LocalChains | null = null;
  /** On-chain checks under way, by intent id, so tests can wait for a verdict instead of sleeping. */
  readonly verifications = new Map<string, Promise<void>>();

  reset() {
    this.state = emptyState();
    this.clock.reset();
  }

  id(prefix: string): string {
    return newId(this.state, prefix);
  }

  now(): number {
    return this.clock.now();
  }

  iso(offsetMs = 0): string {
    return this.clock.iso(offsetMs);
  }

  token(bytes = 32): string {
    return randomBytes(bytes).toString('base64url');
  }

  userByEmail(email: string): User | undefined {
    const wanted = email.trim().toLowerCase();
    for (const user of this.state.users.values()) if (user.email === wanted) return user;
    return undefined;
  }

  userByUsername(username: string): User | undefined {
    for (const user of this.state.users.values()) if (user.username === username) return user;
    return undefined;
  }

  notify(userId: string, title: string, body: string, channel = 'system', announcementId: string | null = null, payload: Record<string, unknown> = {}) {
    this.state.notifications.push({
      id: this.id('ntf'),
      userId,
      title,
      body,
      channel,
      readAt: null,
      createdAt: this.iso(),
      announcementId,
      payloadJson: announcementId ? { ...payload, announcementId } : payload,
    });
  }

  record(entry: Omit<HistoryEntry, 'id' | 'createdAt' | 'txHash'> & { txHash?: string; createdAt?: string }) {
    this.state.history.push({ txHash: '', createdAt: this.iso(), ...entry, id: this.id('his') });
  }
}

// Passwords are kept only as salted scrypt hashes (a modest cost: this is a local stand-in).
const SCRYPT_COST = { N: 1 << 12, r: 8, p: 1 };
export function hashPassword(password: string): string {
  const salt = randomBytes(16);
  const hash = scryptSync(password, salt, 32, SCRYPT_COST);
  return `scrypt$${salt.toString('base64')}$${hash.toString('base64')}`;
}

export function checkPassword(password: string, stored: string): boolean {
  const [scheme, saltText, hashText] = stored.split('$');
  if (scheme !== 'scrypt' || !saltText || !hashText) return false;
  const expected = Buffer.from(hashText, 'base64');
  const actual = scryptSync(password, Buffer.from(saltText, 'base64'), expected.length, SCRYPT_COST);
  return timingSafeEqual(expected, actual);
}
