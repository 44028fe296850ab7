// Request/response helpers shared by the routes.
import type { IncomingMessage, ServerResponse } from 'node:http';

/** A failure answered to the client as `{message, code}` plus optional extra members. */
export class HttpError extends Error {
  constructor(
    readonly status: number,
    message: string,
    readonly code: string,
    readonly extra: Record<string, unknown> = {},
  ) {
    super(message);
  }
}

export const badRequest = (message: string, code = 'validation_failed', extra?: Record<string, unknown>) =>
  new HttpError(400, message, code, extra);
export const notFound = (message = 'Not found.', code = 'not_found') => new HttpError(404, message, code);
export const conflict = (message: string, code: string, extra?: Record<string, unknown>) =>
  new HttpError(409, message, code, extra);

export type Json = null | boolean | number | string | Json[] | { [key: string]: Json | undefined };

export interface Reply {
  status: number;
  body?: unknown;
  headers?: Record<string, string | string[]>;
}

export function sendJson(res: ServerResponse, status: number, body: unknown, headers: Record<string, string | string[]> = {}) {
  const text = body === undefined ? '' : JSON.stringify(body);
  res.writeHead(status, {
    ...headers,
    ...(text ? { 'Content-Type': 'application/json; charset=utf-8' } : {}),
    'Content-Length': Buffer.byteLength(text),
    'Cache-Control': 'no-store',
  });
  res.end(text);
}

const MAX_BODY = 1024 * 1024;

export async function readBody(req: IncomingMessage): Promise<string> {
  const chunks: Buffer[] = [];
  let size = 0;
  for await (const chunk of req) {
    size += (chunk as Buffer).length;
    if (size > MAX_BODY) throw new HttpError(413, 'Request body is too large.', 'payload_too_large');
    chunks.push(chunk as Buffer);
  }
  return Buffer.concat(chunks).toString('utf8');
}

export function parseJsonBody(text: string): unknown {
  if (!text.trim()) return undefined;
  try {
    return JSON.parse(text);
  } catch {
    throw badRequest('Request body is not valid JSON.', 'invalid_json');
  }
}

export function parseCookies(header: string | undefined): Record<string, string> {
  const out: Record<string, string> = {};
  for (const part of (header ?? '').split(';')) {
    const eq = part.indexOf('=');
    if (eq < 0) continue;
    const name = part.slice(0, eq).trim();
    if (!name) continue;
    try {
      out[name] = decodeURIComponent(part.slice(eq + 1).trim());
    } catch {
      out[name] = part.slice(eq + 1).trim();
    }
  }
  return out;
}

/** A plain object body, or an empty one; anything else is a client error. */
export function objectBody(body: unknown): Record<string, unknown> {
  if (body === undefined || body === null) return {};
  if (typeof body !== 'object' || Array.isArray(body)) throw badRequest('Request body must be a JSON object.');
  return body as Record<string, unknown>;
}

export function text(body: Record<string, unknown>, name: string, { required = true, trim = true } = {}): string {
  const value = body[name];
  if (value === undefined || value === null || value === '') {
    if (required) throw badRequest(`${name} is required.`);
    return '';
  }
  if (typeof value !== 'string') throw badRequest(`${name} must be a string.`);
  return trim ? value.trim() : value;
}

export function integer(body: Record<string, unknown>, name: string, min = 0): number {
  const value = body[name];
  if (typeof value !== 'number' || !Number.isInteger(value) || value < min) {
    throw badRequest(`${name} must be an integer of at least ${min}.`);
  }
  return value;
}
