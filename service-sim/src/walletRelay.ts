// A local stand-in for the WalletConnect v2 relay, so remote-wallet tests run offline. It speaks
// the relay's JSON-RPC over WebSocket as the sign client uses it: irn_subscribe/unsubscribe and
// their batch forms, irn_publish/batchPublish, irn_batchFetchMessages, the session shortcuts
// wc_proposeSession/wc_approveSession, and irn_subscription pushes that the client acknowledges.
// Messages are end-to-end encrypted by the clients; the relay only routes them by topic and keeps
// each one until a subscriber has acknowledged it (or its ttl ran out).
import { randomBytes } from 'node:crypto';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { WebSocketServer, type WebSocket } from 'ws';

interface Stored { topic: string; message: string; publishedAt: number; expiresAt: number; tag: number; attestation?: string; ackedBy: Set<WebSocket> }
interface Subscription { id: string; topic: string; socket: WebSocket }
type Rpc = { id: number | string; jsonrpc: '2.0'; method?: string; params?: any; result?: unknown; error?: unknown };

export interface RelayLogEntry { method: string; topic?: string; tag?: number }

export interface WalletRelay {
  url: string;
  /** Methods the clients called, in order (no message contents). */
  log: RelayLogEntry[];
  close(): Promise<void>;
}

const PING_MS = 15_000;
const DEFAULT_TTL_S = 300;

export async function startWalletRelay(options: { port?: number; host?: string } = {}): Promise<WalletRelay> {
  const host = options.host ?? '127.0.0.1';
  const server = new WebSocketServer({ port: options.port ?? 0, host });
  await new Promise<void>((done, fail) => {
    server.once('listening', done);
    server.once('error', fail);
  });
  const log: RelayLogEntry[] = [];
  const messages: Stored[] = [];
  const subscriptions = new Map<string, Subscription>();
  let nextPushId = Date.now() * 1000;

  const send = (socket: WebSocket, payload: Rpc) => {
    if (socket.readyState === socket.OPEN) socket.send(JSON.stringify(payload));
  };

  const live = () => {
    const now = Date.now();
    for (let i = messages.length - 1; i >= 0; i--) if (messages[i].expiresAt <= now) messages.splice(i, 1);
  };

  const push = (sub: Subscription, stored: Stored) => {
    if (stored.ackedBy.has(sub.socket)) return;
    send(sub.socket, {
      id: nextPushId++,
      jsonrpc: '2.0',
      method: 'irn_subscription',
      params: { id: sub.id, data: { topic: stored.topic, message: stored.message, publishedAt: stored.publishedAt, tag: stored.tag, attestation: stored.attestation } },
    });
    // The message counts as delivered to this socket once pushed; the ack only confirms it.
    stored.ackedBy.add(sub.socket);
  };

  const publish = (from: WebSocket, topic: string, message: string, ttl = DEFAULT_TTL_S, tag = 0, attestation?: string) => {
    log.push({ method: 'publish', topic, tag });
    const stored: Stored = { topic, message, publishedAt: Date.now(), expiresAt: Date.now() + ttl * 1000, tag, attestation, ackedBy: new Set([from]) };
    messages.push(stored);
    for (const sub of subscriptions.values()) if (sub.topic === topic) push(sub, stored);
  };

  const subscribe = (socket: WebSocket, topic: string): string => {
    for (const sub of subscriptions.values()) if (sub.socket === socket && sub.topic === topic) return sub.id;
    const sub = { id: randomBytes(32).toString('hex'), topic, socket };
    subscriptions.set(sub.id, sub);
    live();
    // What was published before anyone listened waits for the first subscriber.
    setImmediate(() => messages.filter((m) => m.topic === topic).forEach((m) => push(sub, m)));
    return sub.id;
  };

  const unsubscribe = (socket: WebSocket, topic: string) => {
    for (const [id, sub] of subscriptions) if (sub.socket === socket && sub.topic === topic) subscriptions.delete(id);
  };

  const answer = (socket: WebSocket, request: Rpc): unknown => {
    const p = request.params ?? {};
    const method = request.method!.replace(/^(iridium|waku)_/, 'irn_');
    log.push({ method, topic: p.topic ?? p.pairingTopic });
    switch (method) {
      case 'irn_subscribe':
        return subscribe(socket, String(p.topic));
      case 'irn_batchSubscribe':
        return (p.topics as string[]).map((topic) => subscribe(socket, topic));
      case 'irn_unsubscribe':
        unsubscribe(socket, String(p.topic));
        return true;
      case 'irn_batchUnsubscribe':
        for (const s of p.subscriptions ?? []) unsubscribe(socket, String(s.topic));
        return true;
      case 'irn_publish':
        publish(socket, String(p.topic), String(p.message), p.ttl, p.tag, p.attestation);
        return true;
      case 'irn_batchPublish':
        for (const m of p.messages ?? []) publish(socket, String(m.topic), String(m.message), m.ttl, m.tag, m.attestation);
        return true;
      case 'irn_batchFetchMessages': {
        // Pending messages are pushed on subscribe already; nothing extra to fetch.
        return { messages: [], hasMore: false };
      }
      // The session shortcuts also subscribe the sender: the proposer to the pairing topic (for
      // the answer), the approving wallet to the new session topic (the clients skip that call).
      case 'wc_proposeSession':
        subscribe(socket, String(p.pairingTopic));
        publish(socket, String(p.pairingTopic), String(p.sessionProposal), p.ttl, 1100, p.attestation);
        return true;
      case 'wc_approveSession':
        subscribe(socket, String(p.sessionTopic));
        publish(socket, String(p.pairingTopic), String(p.sessionProposalResponse), p.ttl, 1101);
        publish(socket, String(p.sessionTopic), String(p.sessionSettlementRequest), p.ttl, 1102);
        return true;
      default:
        throw Object.assign(new Error(`Method not found: ${request.method}`), { code: -32601 });
    }
  };

  server.on('connection', (socket) => {
    const ping = setInterval(() => socket.ping(), PING_MS);
    socket.on('close', () => {
      clearInterval(ping);
      for (const [id, sub] of subscriptions) if (sub.socket === socket) subscriptions.delete(id);
    });
    socket.on('message', (data) => {
      let request: Rpc;
      try {
        request = JSON.parse(String(data));
      } catch {
        return;
      }
      // Acknowledgements of our pushes carry a result and no method.
      if (!request.method) return;
      try {
        send(socket, { id: request.id, jsonrpc: '2.0', result: answer(socket, request) });
      } catch (error) {
        const e = error as { code?: number; message: string };
        send(socket, { id: request.id, jsonrpc: '2.0', error: { code: e.code ?? -32603, message: e.message } });
      }
    });
  });

  const { port } = server.address() as { port: number };
  return {
    url: `ws://${host}:${port}`,
    log,
    close: () =>
      new Promise<void>((done) => {
        for (const client of server.clients) client.terminate();
        server.close(() => done());
      }),
  };
}

// `node dist/src/walletRelay.js [--port N]` runs the relay on its own.
if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const at = process.argv.indexOf('--port');
  const relay = await startWalletRelay({ port: at > 0 ? Number(process.argv[at + 1]) : 0 });
  console.log(`wallet relay listening on ${relay.url}`);
  const stop = () => void relay.close().then(() => process.exit(0));
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}
