// The HTTP server: CORS, the /api routes, the /__sim control routes and the UI's static files.
import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import { authenticate, frozenError, maintenanceError, requireRecentUnlock } from './auth.js';
import { MEDIA_PREFIX, serveMedia } from './media.js';
import { HttpError, objectBody, parseCookies, parseJsonBody, readBody, sendJson } from './http.js';
import { decideFault, type FaultDecision } from './faults.js';
import { settle } from './payments.js';
import { Router, isReply, type Context } from './router.js';
import { registerAccountRoutes } from './routes/accounts.js';
import { registerCatalogRoutes } from './routes/catalog.js';
import { registerCommunityRoutes } from './routes/community.js';
import { registerContentRoutes } from './routes/content.js';
import { registerControlRoutes, resetState } from './routes/control.js';
import { registerEarningRoutes } from './routes/earning.js';
import { registerProfileRoutes } from './routes/profile.js';
import { registerReferralRoutes } from './routes/referrals.js';
import { registerRecordRoutes } from './routes/records.js';
import { registerTaskRoutes } from './routes/tasks.js';
import { registerWithdrawalRoutes } from './routes/withdrawals.js';
import { Sim } from './sim.js';
import type { RequestLogEntry } from './state.js';
import { startLocalChains } from './evm/localChain.js';
import { registerPaymentControlRoutes } from './routes/payments-control.js';
import { startWalletRelay, type WalletRelay } from './walletRelay.js';
import { serveStatic } from './static.js';

export const HOST_ORIGIN = 'ravelbloom-ui://app';

export interface SimServerOptions {
  port?: number;
  host?: string;
  /** Folder of the UI's browser build, served on the same origin as /api. */
  webDir?: string;
  /** Start with the demo account (default) or with only the catalog and content. */
  seed?: boolean;
  /** Extra origins allowed to call the API with credentials. */
  allowOrigins?: string[];
  /** Print one line per request (method, path, status, origin; never headers or bodies). */
  logRequests?: boolean;
  /** Start the local EVM chains (ids 56 and 1) and check payments on them; they stop with the server. */
  chains?: boolean;
  /** Fixed ports for the local chains' nodes (chain id → port); free ports otherwise. */
  chainPorts?: Record<number, number>;
  /** Also run the local wallet relay on this port (0: any free port). */
  walletRelayPort?: number;
}

export interface SimServer {
  sim: Sim;
  server: Server;
  url: string;
  walletRelay: WalletRelay | null;
  close(): Promise<void>;
}

export function buildApiRouter(): Router {
  const router = new Router();
  registerAccountRoutes(router);
  registerContentRoutes(router);
  registerProfileRoutes(router);
  registerEarningRoutes(router);
  registerTaskRoutes(router);
  registerReferralRoutes(router);
  registerCatalogRoutes(router);
  registerWithdrawalRoutes(router);
  registerRecordRoutes(router);
  registerCommunityRoutes(router);
  return router;
}

function isLoopback(address: string | undefined): boolean {
  return !!address && (address === '::1' || address.startsWith('127.') || address.startsWith('::ffff:127.'));
}

const FAULT_LOG_NAMES: Partial<Record<FaultDecision['effect'], RequestLogEntry['fault']>> = { status: 'status', 'drop-answer': 'answer-dropped' };

const ALLOWED_HEADERS = 'Accept, Content-Type, Authorization, X-App-Unlock-Token, X-Client-Platform';

export async function startSimServer(options: SimServerOptions = {}): Promise<SimServer> {
  const sim = new Sim();
  // Started first: intents snapshot the chains' RPC and token addresses when they are made.
  if (options.chains) sim.localChains = await startLocalChains([56, 1], options.chainPorts);
  const walletRelay = options.walletRelayPort === undefined ? null : await startWalletRelay({ port: options.walletRelayPort });
  resetState(sim, options.seed !== false);
  const api = buildApiRouter();
  const control = new Router();
  registerControlRoutes(control);
  registerPaymentControlRoutes(control);
  const host = options.host ?? '127.0.0.1';
  const state = { origin: '' };
  const allowed = () => new Set([HOST_ORIGIN, state.origin, state.origin.replace('127.0.0.1', 'localhost'), ...(options.allowOrigins ?? [])]);

  const server = createServer((req, res) => {
    handle(req, res).catch((error) => {
      console.error('service-sim: request failed:', error instanceof Error ? error.message : error);
      if (!res.headersSent) sendJson(res, 500, { message: 'Internal server error.', code: 'internal_error' });
      else res.destroy();
    });
  });

  async function handle(req: IncomingMessage, res: ServerResponse) {
    const url = new URL(req.url ?? '/', state.origin);
    const origin = req.headers.origin;
    if (options.logRequests) {
      res.on('finish', () => console.log(`${req.method} ${url.pathname} → ${res.statusCode}${origin ? ` (origin ${origin})` : ''}`));
    }
    if (origin && allowed().has(origin)) {
      res.setHeader('Access-Control-Allow-Origin', origin);
      res.setHeader('Access-Control-Allow-Credentials', 'true');
      res.setHeader('Vary', 'Origin');
    }
    const isApi = url.pathname === '/api' || url.pathname.startsWith('/api/');
    const isControl = url.pathname.startsWith('/__sim/');
    if (req.method === 'OPTIONS' && (isApi || isControl)) {
      res.writeHead(204, {
        'Access-Control-Allow-Methods': 'GET, POST, PUT, PATCH, DELETE, OPTIONS',
        'Access-Control-Allow-Headers': ALLOWED_HEADERS,
        'Access-Control-Max-Age': '600',
      });
      res.end();
      return;
    }
    if (isApi) {
      const path = url.pathname.slice('/api'.length) || '/';
      const method = req.method ?? 'GET';
      if (url.pathname.startsWith(MEDIA_PREFIX)) {
        logRequest(method, path, url.search, await serveMedia(req, res, url.pathname));
        return;
      }
      const fault = decideFault(sim.state.failures, method, path);
      if (fault.delayMs) await new Promise((done) => setTimeout(done, fault.delayMs));
      if (fault.effect === 'refuse') {
        req.socket.destroy();
        logRequest(method, path, url.search, 0, 'refused');
        return;
      }
      const status = await dispatch(api, req, res, path, url, fault);
      logRequest(method, path, url.search, status, FAULT_LOG_NAMES[fault.effect] ?? (fault.delayMs ? 'delayed' : undefined));
      return;
    }
    if (isControl && url.pathname === '/__sim/outage' && req.method === 'POST') {
      if (!isLoopback(req.socket.remoteAddress)) {
        sendJson(res, 403, { message: 'The control API is only available from this machine.', code: 'forbidden' });
        return;
      }
      await startOutage(req, res);
      return;
    }
    if (isControl) {
      // The control API can rewrite any account: it answers this machine only, whatever --host says.
      if (!isLoopback(req.socket.remoteAddress)) {
        sendJson(res, 403, { message: 'The control API is only available from this machine.', code: 'forbidden' });
        return;
      }
      await dispatch(control, req, res, url.pathname.slice('/__sim'.length), url, null);
      return;
    }
    if (options.webDir && (await serveStatic(options.webDir, req, res, url.pathname))) return;
    sendJson(res, 404, { message: 'Not found.', code: 'not_found' });
  }

  function logRequest(method: string, path: string, query: string, status: number, fault?: RequestLogEntry['fault']) {
    sim.state.requestLog.push({ method, path, query, status, at: sim.iso(), ...(fault ? { fault } : {}) });
    // A long demo session must not grow the log without bound.
    if (sim.state.requestLog.length > 10_000) sim.state.requestLog.splice(0, 1_000);
  }

  // The service stops for a while: the port refuses connections (the control API too) and open
  // connections are cut, as when the service's host goes away. It listens again afterwards.
  let outageTimer: NodeJS.Timeout | null = null;
  async function startOutage(req: IncomingMessage, res: ServerResponse) {
    const body = objectBody(parseJsonBody(await readBody(req)));
    const ms = Number(body.ms);
    if (!Number.isInteger(ms) || ms < 1 || ms > 600_000) {
      sendJson(res, 400, { message: 'ms must be 1 to 600000.', code: 'validation_failed' });
      return;
    }
    const address = server.address() as AddressInfo;
    res.on('finish', () => {
      server.close();
      server.closeAllConnections();
      outageTimer = setTimeout(() => {
        outageTimer = null;
        server.listen(address.port, host);
      }, ms);
    });
    sendJson(res, 200, { ok: true, until: new Date(Date.now() + ms).toISOString() }, { Connection: 'close' });
  }

  /** Sends the answer; a lost one goes out as its status line and headers, then the connection is cut. */
  function answer(res: ServerResponse, status: number, body: unknown, headers: Record<string, string | string[]>, lost: boolean) {
    if (!lost) {
      sendJson(res, status, body, headers);
      return;
    }
    const text = JSON.stringify(body ?? null);
    res.writeHead(status, { ...headers, 'Content-Type': 'application/json; charset=utf-8', 'Content-Length': Buffer.byteLength(text) });
    res.flushHeaders();
    // The head goes out before the cut: a client that got nothing at all on a reused connection may
    // quietly send the request again, and then it would never see the failure.
    res.socket?.end();
  }

  async function dispatch(router: Router, req: IncomingMessage, res: ServerResponse, path: string, url: URL, fault: FaultDecision | null): Promise<number> {
    const setCookies: string[] = [];
    const respond = (status: number, body: unknown) => {
      answer(res, status, body, setCookies.length ? { 'Set-Cookie': setCookies } : {}, fault?.effect === 'drop-answer');
      return status;
    };
    try {
      if (fault) {
        settle(sim);
        if (fault.effect === 'status' && fault.rule) throw new HttpError(fault.rule.status ?? 503, fault.rule.message, fault.rule.code);
      }
      const found = router.match(req.method ?? 'GET', path);
      if (!found) throw new HttpError(404, 'Not found.', 'not_found');
      if ('allowed' in found) {
        res.setHeader('Allow', found.allowed.join(', '));
        throw new HttpError(405, 'Method not allowed.', 'method_not_allowed');
      }
      const rawBody = parseJsonBody(await readBody(req));
      const ctx = {
        sim,
        req,
        params: found.params,
        query: url.searchParams,
        body: objectBody(rawBody),
        rawBody,
        cookies: parseCookies(req.headers.cookie),
        publicOrigin: state.origin,
        setCookies,
      } as Context;
      const { route } = found;
      if (route.auth) authenticate(ctx);
      if (route.mutating) {
        if (sim.state.maintenance.enabled) throw maintenanceError(sim);
        if (ctx.user.status === 'frozen') throw frozenError();
      }
      const sensitive = typeof route.sensitive === 'function' ? route.sensitive(ctx) : route.sensitive;
      if (sensitive) requireRecentUnlock(ctx);
      const result = await route.handler(ctx);
      if (isReply(result)) return respond(result.status, result.body);
      return respond(200, result);
    } catch (error) {
      if (error instanceof HttpError) return respond(error.status, { message: error.message, code: error.code, ...error.extra });
      console.error('service-sim: handler failed:', error instanceof Error ? error.stack : error);
      return respond(500, { message: 'Internal server error.', code: 'internal_error' });
    }
  }

  try {
    await new Promise<void>((resolvePromise, reject) => {
      server.once('error', reject);
      server.listen(options.port ?? 0, host, () => resolvePromise());
    });
  } catch (error) {
    await sim.localChains?.stop();
    await walletRelay?.close();
    throw error;
  }
  const port = (server.address() as AddressInfo).port;
  state.origin = `http://${host}:${port}`;
  return {
    sim,
    server,
    url: state.origin,
    walletRelay,
    close: async () => {
      if (outageTimer) clearTimeout(outageTimer);
      await walletRelay?.close();
      await new Promise<void>((resolvePromise) => {
        server.closeAllConnections();
        server.close(() => resolvePromise());
      });
      await sim.localChains?.stop();
    },
  };
}
