// A real HTTP server for client tests: records every request and answers with
// whatever the test's handler returns, so headers, bodies and time-outs are real.
import { createServer, type IncomingMessage, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';

export interface RecordedRequest {
  method: string;
  /** Path and query as sent, without the "/api" prefix. */
  url: string;
  path: string;
  query: string;
  /** Header names in lower case. */
  headers: Record<string, string>;
  /** Header names in the order they arrived on the wire, in lower case. */
  headerOrder: string[];
  body: string;
}

export interface Reply {
  status?: number;
  /** Sent as JSON. */
  json?: unknown;
  /** Sent as it is (wins over `json`). */
  text?: string;
  headers?: Record<string, string>;
  delayMs?: number;
  /** "request": never answer; "body": send the status line and headers, then nothing. */
  stall?: 'request' | 'body';
  /** "request": close the connection without answering; "body": send the head, then close. */
  cut?: 'request' | 'body';
}

export type Handler = (request: RecordedRequest) => Reply | Promise<Reply>;

export interface ScriptedServer {
  /** Base URL including the "/api" prefix. */
  baseUrl: string;
  requests: RecordedRequest[];
  handle(handler: Handler): void;
  /** Resolves when `count` requests have arrived. */
  waitForRequests(count: number): Promise<void>;
  close(): Promise<void>;
}

const API_PREFIX = '/api';

function readBody(req: IncomingMessage): Promise<string> {
  return new Promise((resolve, reject) => {
    const chunks: Buffer[] = [];
    req.on('data', (chunk: Buffer) => chunks.push(chunk));
    req.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
    req.on('error', reject);
  });
}

function record(req: IncomingMessage, body: string): RecordedRequest {
  const url = (req.url ?? '/').startsWith(API_PREFIX) ? (req.url ?? '/').slice(API_PREFIX.length) : (req.url ?? '/');
  const q = url.indexOf('?');
  const headerOrder = req.rawHeaders.filter((_, i) => i % 2 === 0).map((name) => name.toLowerCase());
  const headers: Record<string, string> = {};
  for (const [name, value] of Object.entries(req.headers)) {
    if (value !== undefined) headers[name] = Array.isArray(value) ? value.join(', ') : value;
  }
  return {
    method: req.method ?? 'GET',
    url,
    path: q < 0 ? url : url.slice(0, q),
    query: q < 0 ? '' : url.slice(q),
    headers,
    headerOrder,
    body,
  };
}

async function answer(res: ServerResponse, reply: Reply): Promise<void> {
  if (reply.delayMs) await new Promise((r) => setTimeout(r, reply.delayMs));
  if (reply.stall === 'request') return;
  if (reply.cut === 'request') {
    res.socket?.destroy();
    return;
  }
  const text = reply.text ?? (reply.json === undefined ? '' : JSON.stringify(reply.json));
  const headers = { 'Content-Type': 'application/json', ...reply.headers };
  if (reply.cut === 'body') {
    res.writeHead(reply.status ?? 200, { ...headers, 'Content-Length': String(Buffer.byteLength(text) + 10) });
    res.flushHeaders();
    res.socket?.end();
    return;
  }
  if (reply.stall === 'body') {
    res.writeHead(reply.status ?? 200, { ...headers, 'Content-Length': String(Buffer.byteLength(text) + 10) });
    res.flushHeaders();
    return;
  }
  res.writeHead(reply.status ?? 200, headers);
  res.end(text);
}

export async function startScriptedServer(initial: Handler = () => ({ json: {} })): Promise<ScriptedServer> {
  let handler = initial;
  const requests: RecordedRequest[] = [];
  let waiters: Array<{ count: number; resolve: () => void }> = [];

  const server = createServer((req, res) => {
    void (async () => {
      const recorded = record(req, await readBody(req));
      requests.push(recorded);
      waiters = waiters.filter((w) => (requests.length >= w.count ? (w.resolve(), false) : true));
      try {
        await answer(res, await handler(recorded));
      } catch (error) {
        res.writeHead(599).end(String(error));
      }
    })();
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as AddressInfo;

  return {
    baseUrl: `http://127.0.0.1:${port}${API_PREFIX}`,
    requests,
    handle(next) {
      handler = next;
    },
    waitForRequests(count) {
      if (requests.length >= count) return Promise.resolve();
      return new Promise((resolve) => waiters.push({ count, resolve }));
    },
    close() {
      server.closeAllConnections();
      return new Promise((resolve) => server.close(() => resolve()));
    },
  };
}
