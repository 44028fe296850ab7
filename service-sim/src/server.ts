// The HTTP server: CORS, the /api routes, the /__sim control routes and the UI's static files.
import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import { authenticate, frozenError, maintenanceError, requireRecentUnlock } from './auth.js';
import { MEDIA_PREFIX, serveMedia } from './media.js';
import { HttpError, objectBody, parseCookies, parseJsonBody, readBody, sendJson } from './http.js';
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

function forcedFailure(sim: Sim, method: string, path: string) {
  return sim.state.failures.find((rule) => rule.path === path && (rule.method === null || rule.method === method));
}

function isLoopback(address: string | undefined): boolean {
  return !!address && (address === '::1' || address.startsWith('127.') || address.startsWith('::ffff:127.'));
}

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
      const status = url.pathname.startsWith(MEDIA_PREFIX) ? await serveMedia(req, res, url.pathname) : await dispatch(api, req, res, path, url, true);
      sim.state.requestLog.push({ method: req.method ?? 'GET', path, query: url.search, status, at: sim.iso() });
      // A long demo session must not grow the log without bound.
      if (sim.state.requestLog.length > 10_000) sim.state.requestLog.splice(0, 1_000);
      return;
    }
    if (isControl) {
      // The control API can rewrite any account: it answers this machine only, whatever --host says.
      if (!isLoopback(req.socket.remoteAddress)) {
        sendJson(res, 403, { message: 'The control API is only available from this machine.', code: 'forbidden' });
        return;
      }
      await dispatch(control, req, res, url.pathname.slice('/__sim'.length), url, false);
      return;
    }
    if (options.webDir && (await serveStatic(options.webDir, req, res, url.pathname))) return;
    sendJson(res, 404, { message: 'Not found.', code: 'not_found' });
  }

  async function dispatch(router: Router, req: IncomingMessage, res: ServerResponse, path: string, url: URL, isApi: boolean): Promise<number> {
    const setCookies: string[] = [];
    const respond = (status: number, body: unknown) => {
      sendJson(res, status, body, setCookies.length ? { 'Set-Cookie': setCookies } : {});
      return status;
    };
    try {
      if (isApi) {
        settle(sim);
        const forced = forcedFailure(sim, req.method ?? 'GET', path);
        if (forced?.delayMs) await new Promise((done) => setTimeout(done, forced.delayMs));
        if (forced?.status) throw new HttpError(forced.status, forced.message, forced.code);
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
      await walletRelay?.close();
      await new Promise<void>((resolvePromise) => {
        server.closeAllConnections();
        server.close(() => resolvePromise());
      });
      await sim.localChains?.stop();
    },
  };
}
