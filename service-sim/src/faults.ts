// Faults the stand-in can put on its /api paths, so tests and the demo can show what the UI does
// when the service fails, is slow, cannot be reached, or acts without its answer arriving.
import { badRequest, integer, objectBody, text } from './http.js';

/** What a firing rule does to the request, besides its delay. */
export type FaultEffect =
  /** Answered normally (a delay-only rule). */
  | 'none'
  /** Answered with the rule's error status instead of being handled. */
  | 'status'
  /** The connection is closed before the request is handled: nothing happens, no answer. */
  | 'refuse'
  /** The request is handled, then the connection is closed in the middle of the answer. */
  | 'drop-answer';

export interface FaultRule {
  method: string | null;
  /** An exact path, or a pattern: "*" stands for any text within one segment, "**" for any rest. */
  path: string;
  /** Fires on the Nth, 2Nth, … matching request (1: on every one). */
  every: number;
  /** Of the requests `every` picks, the share that fires (1: all of them). */
  fraction: number;
  delayMs: number;
  effect: FaultEffect;
  status: number | null;
  message: string;
  code: string;
  /** Matching requests seen since the rule was set. */
  seen: number;
  /** Of those, the ones it fired on. */
  fired: number;
}

/** What happens to one request: the summed delay of the rules that fired, and the first effect. */
export interface FaultDecision {
  delayMs: number;
  effect: FaultEffect;
  rule: FaultRule | null;
}

const NO_FAULT: FaultDecision = { delayMs: 0, effect: 'none', rule: null };

function patternOf(path: string): RegExp | null {
  if (!path.includes('*')) return null;
  const source = path
    .split(/(\*\*|\*)/)
    .map((part) => (part === '**' ? '.*' : part === '*' ? '[^/]*' : part.replace(/[.+?^${}()|[\]\\]/g, '\\$&')))
    .join('');
  return new RegExp(`^${source}$`);
}

export function pathMatches(rulePath: string, path: string): boolean {
  const pattern = patternOf(rulePath);
  return pattern ? pattern.test(path) : rulePath === path;
}

function effectOf(rule: Record<string, unknown>, delayMs: number): { effect: FaultEffect; status: number | null } {
  const chosen = [rule.status !== undefined && 'status', rule.refuse === true && 'refuse', rule.dropAnswer === true && 'drop-answer'].filter(Boolean);
  if (chosen.length > 1) throw badRequest('A rule takes one of status, refuse and dropAnswer.');
  if (rule.refuse === true) return { effect: 'refuse', status: null };
  if (rule.dropAnswer === true) return { effect: 'drop-answer', status: null };
  // A rule with only a delay slows the answer down; otherwise it fails (503 unless told).
  if (rule.status === undefined) return delayMs ? { effect: 'none', status: null } : { effect: 'status', status: 503 };
  const status = Number(rule.status);
  if (!Number.isInteger(status) || status < 400 || status > 599) throw badRequest('status must be an error status (400-599).');
  return { effect: 'status', status };
}

/** One rule from the control API's JSON; throws a 400 for anything out of range. */
export function parseFaultRule(raw: unknown): FaultRule {
  const rule = objectBody(raw);
  const delayMs = rule.delayMs === undefined ? 0 : Number(rule.delayMs);
  if (!Number.isInteger(delayMs) || delayMs < 0 || delayMs > 60_000) throw badRequest('delayMs must be 0 to 60000.');
  const every = rule.every === undefined ? 1 : integer(rule, 'every', 1);
  const fraction = rule.fraction === undefined ? 1 : Number(rule.fraction);
  if (!(fraction > 0 && fraction <= 1)) throw badRequest('fraction must be above 0 and at most 1.');
  const method = text(rule, 'method', { required: false }).toUpperCase();
  return {
    method: method || null,
    path: text(rule, 'path'),
    every,
    fraction,
    delayMs,
    ...effectOf(rule, delayMs),
    message: text(rule, 'message', { required: false }) || 'Service temporarily unavailable.',
    code: text(rule, 'code', { required: false }) || 'service_unavailable',
    seen: 0,
    fired: 0,
  };
}

/**
 * Counts the request against every rule it matches and decides what happens to it. Delays of all
 * firing rules add up; the first firing rule with an effect decides the effect.
 */
export function decideFault(rules: FaultRule[], method: string, path: string, random: () => number = Math.random): FaultDecision {
  let decision = NO_FAULT;
  for (const rule of rules) {
    if (!pathMatches(rule.path, path) || (rule.method !== null && rule.method !== method)) continue;
    rule.seen += 1;
    if (rule.seen % rule.every !== 0 || (rule.fraction < 1 && random() >= rule.fraction)) continue;
    rule.fired += 1;
    const takesEffect = rule.effect !== 'none' && decision.effect === 'none';
    decision = {
      delayMs: decision.delayMs + rule.delayMs,
      effect: takesEffect ? rule.effect : decision.effect,
      rule: takesEffect ? rule : decision.rule,
    };
  }
  return decision;
}
