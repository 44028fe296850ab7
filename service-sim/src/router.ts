// A small route table: method + path pattern with {param} segments, plus the access rules of each route.
import type { IncomingMessage } from 'node:http';
import type { User } from './state.js';
import type { Sim } from './sim.js';

export interface Context {
  sim: Sim;
  req: IncomingMessage;
  params: Record<string, string>;
  query: URLSearchParams;
  body: Record<string, unknown>;
  rawBody: unknown;
  cookies: Record<string, string>;
  /** Set for routes with `auth: true`. */
  user: User;
  sessionId: string;
  /** The origin the stand-in is reached at, for links in mails. */
  publicOrigin: string;
  setCookies: string[];
}

export interface RouteReply { status: number; body?: unknown }

export type Handler = (ctx: Context) => unknown | Promise<unknown>;

export interface RouteOptions {
  /** Needs a signed-in user (bearer token). */
  auth?: boolean;
  /** Changes money or account state: refused during maintenance and for frozen accounts. */
  mutating?: boolean;
  /** Needs a fresh unlock token (`X-App-Unlock-Token`); a function decides per request. */
  sensitive?: boolean | ((ctx: Context) => boolean);
}

export interface Route extends RouteOptions {
  method: string;
  pattern: string;
  segments: string[];
  handler: Handler;
}

export class Router {
  readonly routes: Route[] = [];

  add(method: string, pattern: string, options: RouteOptions, handler: Handler) {
    this.routes.push({ method, pattern, segments: pattern.split('/').filter(Boolean), handler, ...options });
  }

  /** Finds the route; literal segments win over parameters so `/announcements/pinned` beats `/announcements/{id}`. */
  match(method: string, path: string): { route: Route; params: Record<string, string> } | { allowed: string[] } | null {
    const parts = path.split('/').filter(Boolean);
    let best: { route: Route; params: Record<string, string>; score: number } | null = null;
    const allowed = new Set<string>();
    for (const route of this.routes) {
      if (route.segments.length !== parts.length) continue;
      const params: Record<string, string> = {};
      let score = 0;
      let ok = true;
      for (let i = 0; i < parts.length; i++) {
        const segment = route.segments[i];
        if (segment.startsWith('{')) {
          try {
            params[segment.slice(1, -1)] = decodeURIComponent(parts[i]);
          } catch {
            ok = false;
            break;
          }
        } else if (segment === parts[i]) {
          score += 1;
        } else {
          ok = false;
          break;
        }
      }
      if (!ok) continue;
      if (route.method !== method) {
        allowed.add(route.method);
        continue;
      }
      if (!best || score > best.score) best = { route, params, score };
    }
    if (best) return { route: best.route, params: best.params };
    return allowed.size ? { allowed: [...allowed] } : null;
  }
}

export function reply(status: number, body?: unknown): RouteReply & { __reply: true } {
  return { status, body, __reply: true };
}

export function isReply(value: unknown): value is RouteReply {
  return typeof value === 'object' && value !== null && (value as { __reply?: boolean }).__reply === true;
}
