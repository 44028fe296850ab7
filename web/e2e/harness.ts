// Browser end-to-end harness: the service stand-in on a free loopback port (fresh state per test
// file) serving the browser build on the same origin as /api, and Debian's Chromium driven by
// playwright-core. Helpers reach the stand-in's control API (/__sim) for setup and inspection.
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser, type BrowserContext, type ConsoleMessage, type Locator, type Page } from 'playwright-core';
import { afterAll, beforeAll } from 'vitest';

const here = dirname(fileURLToPath(import.meta.url));
const repoRoot = resolve(here, '../..');
export const SIM_MAIN = resolve(repoRoot, 'service-sim/dist/src/main.js');
export const WEB_OUT_BROWSER = resolve(repoRoot, 'web/out-browser');
export const CHROMIUM = process.env.RVB_CHROMIUM ?? '/usr/bin/chromium';

export const DEMO_EMAIL = 'demo@ravelbloom.example';
export const DEMO_PASSWORD = 'ravelbloom-demo';

/** The fourteen documents of the UI. */
export const DOCUMENTS = [
  'index', 'login', 'register', 'verify-email', 'resend-verification', 'forgot-password', 'reset-password',
  'updates', 'help', 'about', 'terms', 'privacy', '404', '_not-found',
] as const;

export type UserStatus = 'active' | 'frozen' | 'banned';

export interface MailMessage { id: string; to: string; kind: 'verify_email' | 'reset_password'; subject: string; text: string; link: string; token: string; sentAt: string }
export interface ContentEntry { key: string; content: string | null; title?: string; locale?: string }
export interface LoggedRequest { method: string; path: string; status: number; at: string }

/** One local EVM chain the stand-in runs (started with `--chains`). */
export interface LocalChainInfo {
  chainId: number;
  chainKey: string;
  chainName: string;
  rpcUrl: string;
  /** The chain's public RPC as the stand-in names it outside tests; routed to rpcUrl in the browser. */
  publicRpcUrl: string;
  tokenAddress: `0x${string}`;
  tokenDecimals: number;
  paymentTokenId: string;
  recipientWallet: `0x${string}`;
}

export interface ChainEnv {
  chains: LocalChainInfo[];
  /** Accounts with native coin and test USDT on every chain (well-known development keys). */
  accounts: { address: `0x${string}`; privateKey: `0x${string}` }[];
}

export class SimHandle {
  constructor(readonly url: string, private readonly child: ChildProcess) {}

  /** Address of a document or route of the UI, e.g. page('/login'). */
  page(path = '/'): string {
    return `${this.url}${path}`;
  }

  async control<T = any>(method: string, path: string, body?: unknown): Promise<T> {
    const response = await fetch(`${this.url}/__sim${path}`, {
      method,
      headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await response.text();
    if (!response.ok) throw new Error(`stand-in control ${method} ${path} failed: ${response.status} ${text}`);
    return (text ? JSON.parse(text) : undefined) as T;
  }

  /** Back to the starting state: the seeded demo account (or only catalog and content with seed false). */
  reset(seed = true) {
    return this.control('POST', '/reset', { seed });
  }

  seed() {
    return this.control('POST', '/seed', {});
  }

  createUser(user: { email: string; password: string; nickname?: string; verified?: boolean; twoFactor?: boolean }) {
    return this.control<{ user: { id: string }; twoFactorSecret: string | null }>('POST', '/users', user);
  }

  setUserStatus(email: string, status: UserStatus) {
    return this.control('POST', '/users/status', { email, status });
  }

  /** The user's current authenticator code, by the stand-in's clock. */
  async totpCode(email: string): Promise<string> {
    return (await this.control<{ code: string }>('GET', `/users/totp?email=${encodeURIComponent(email)}`)).code;
  }

  /** Publishes a community post; notify also sends every user a notification pointing to it. */
  async publishPost(post: { title: string; content: string; summary?: string; importance?: 'normal' | 'important' | 'critical'; isPinned?: boolean; actionType?: string; actionLabel?: string; actionValue?: string; coverImageUrl?: string; publishedAt?: string; notify?: boolean }): Promise<string> {
    return (await this.control<{ id: string }>('POST', '/announcements', post)).id;
  }

  async addNotification(notification: { email: string; title: string; body?: string; channel?: string; announcementId?: string }): Promise<string> {
    return (await this.control<{ id: string }>('POST', '/notifications', notification)).id;
  }

  setMaintenance(enabled: boolean, message?: string) {
    return this.control('POST', '/maintenance', { enabled, message });
  }

  /** Adds or replaces content entries; content null removes an entry; replace empties the store first. */
  setContentEntries(entries: ContentEntry[], replace = false) {
    return this.control('POST', '/content', { entries, replace });
  }

  async mailbox(to?: string): Promise<MailMessage[]> {
    const query = to ? `?to=${encodeURIComponent(to)}` : '';
    return (await this.control<{ messages: MailMessage[] }>('GET', `/mailbox${query}`)).messages;
  }

  async clockNow(): Promise<number> {
    return Date.parse((await this.control<{ now: string }>('GET', '/clock')).now);
  }

  advanceClock(ms: number) {
    return this.control('POST', '/clock', { advanceMs: ms });
  }

  setClock(iso: string) {
    return this.control('POST', '/clock', { now: iso });
  }

  /** Stand-in settings: token lifetimes, payment confirmation delay, withdrawal fee, free mode… */
  configure(settings: Record<string, unknown>) {
    return this.control('POST', '/config', settings);
  }

  /** API requests seen so far (path without /api and without query), optionally for one path. */
  async requests(path?: string): Promise<LoggedRequest[]> {
    const query = path ? `?path=${encodeURIComponent(path)}` : '';
    return (await this.control<{ items: LoggedRequest[] }>('GET', `/requests${query}`)).items;
  }

  async requestCount(path?: string): Promise<number> {
    return (await this.requests(path)).length;
  }

  clearRequests() {
    return this.control('DELETE', '/requests');
  }

  /** The local chains, their test token and funded test keys (empty unless started with chains). */
  chains() {
    return this.control<ChainEnv & { running: boolean }>('GET', '/chains');
  }

  /**
   * A payment intent made directly for a user (the demo account unless told): a boost of the
   * given amount on BNB Smart Chain by default; chainKey "none" gives an intent with no chain.
   */
  createPaymentIntent(intent: { email?: string; chainKey?: string; expectedAmount?: string; targetType?: 'package' | 'boost' | 'withdrawal_fee'; targetKey?: string } = {}) {
    return this.control<any>('POST', '/payment-intents', intent);
  }

  /** An intent as the stand-in holds it (with rejectionReason). */
  paymentIntent(id: string) {
    return this.control<any>('GET', `/payment-intents/${encodeURIComponent(id)}`);
  }

  /** Waits until the reported payment's chain check has a verdict, then returns the intent. */
  settledPaymentIntent(id: string) {
    return this.control<any>('POST', `/payment-intents/${encodeURIComponent(id)}/settled`);
  }

  async stop(): Promise<void> {
    if (this.child.exitCode !== null || this.child.signalCode !== null) return;
    const exited = new Promise<void>((done) => this.child.once('exit', () => done()));
    this.child.kill('SIGTERM');
    // Long enough for the stand-in to stop its local chains first.
    const timer = setTimeout(() => this.child.kill('SIGKILL'), 10_000);
    await exited;
    clearTimeout(timer);
  }
}

/** Starting the two local chains can take a while on a busy machine. */
export const CHAIN_START_TIMEOUT_MS = 240_000;

/** Starts the stand-in on a free loopback port, serving the browser build; with chains, the local EVM chains too. */
export async function startSim(options: { seed?: boolean; webDir?: string; chains?: boolean } = {}): Promise<SimHandle> {
  if (!existsSync(SIM_MAIN)) throw new Error(`service stand-in is not built (${SIM_MAIN}); run scripts/build-sim`);
  const webDir = options.webDir ?? WEB_OUT_BROWSER;
  if (!existsSync(webDir)) throw new Error(`browser build missing (${webDir}); run make web-browser`);
  const args = [SIM_MAIN, '--port', '0', '--web', webDir];
  if (options.seed === false) args.push('--no-seed');
  if (options.chains) args.push('--chains');
  const child = spawn(process.execPath, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  const url = await new Promise<string>((resolveUrl, reject) => {
    const timer = setTimeout(() => reject(new Error(`stand-in did not start in time:\n${output}`)), options.chains ? CHAIN_START_TIMEOUT_MS : 20_000);
    const onData = (chunk: Buffer) => {
      output += chunk.toString();
      const match = /listening on (http:\/\/[\d.:]+)/.exec(output);
      if (match) {
        clearTimeout(timer);
        resolveUrl(match[1]);
      }
    };
    child.stdout!.on('data', onData);
    child.stderr!.on('data', (chunk: Buffer) => (output += chunk.toString()));
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`stand-in exited with ${code}:\n${output}`));
    });
  });
  // Keep draining so a chatty stand-in never blocks on a full pipe.
  child.stdout!.resume();
  child.stderr!.on('data', (chunk: Buffer) => process.stderr.write(`[service-sim] ${chunk}`));
  return new SimHandle(url, child);
}

export const CHROMIUM_ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

/** Debian's Chromium; playwright gives every launch a fresh temporary profile. */
export function launchBrowser(): Promise<Browser> {
  return chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS });
}

export interface ConsoleProblem { kind: 'console' | 'pageerror'; text: string; url: string }

/** Gathers console errors and uncaught page errors of one page. */
export function watchConsole(page: Page): ConsoleProblem[] {
  const problems: ConsoleProblem[] = [];
  page.on('console', (message: ConsoleMessage) => {
    if (message.type() === 'error') problems.push({ kind: 'console', text: message.text(), url: message.location().url });
  });
  page.on('pageerror', (error) => problems.push({ kind: 'pageerror', text: String(error?.stack ?? error), url: page.url() }));
  return problems;
}

export interface E2eEnv {
  sim: SimHandle;
  browser: Browser;
  /** A new browser context (fresh cookies and storage) with one page; offline but for the stand-in and chains when chains run. */
  newPage(): Promise<{ context: BrowserContext; page: Page }>;
  /** With `chains`: the local chains and funded test keys. */
  chains: ChainEnv;
  /** With `chains`: requests the browser tried to send elsewhere (refused). */
  blockedRequests: string[];
}

/**
 * Keeps a context offline: the stand-in's origin and the local nodes pass, a chain's public RPC
 * (and any extra RPC address given for a chain id) is answered by that chain's local node, and
 * everything else is refused and noted in `blocked`.
 */
export async function routeOffline(context: BrowserContext, simUrl: string, chains: LocalChainInfo[], blocked: string[], extraRpc: Record<string, number> = {}) {
  const localOrigins = new Set([new URL(simUrl).origin, ...chains.map((c) => new URL(c.rpcUrl).origin)]);
  const stand = new Map<string, string>();
  for (const chain of chains) stand.set(chain.publicRpcUrl.replace(/\/$/, ''), chain.rpcUrl);
  for (const [url, chainId] of Object.entries(extraRpc)) {
    const chain = chains.find((c) => c.chainId === chainId);
    if (chain) stand.set(url.replace(/\/$/, ''), chain.rpcUrl);
  }
  await context.route(
    () => true,
    async (route) => {
      const request = route.request();
      const url = new URL(request.url());
      if (localOrigins.has(url.origin)) return route.continue();
      const local = stand.get(`${url.origin}${url.pathname}`.replace(/\/$/, ''));
      if (!local) {
        blocked.push(request.url());
        return route.abort('blockedbyclient');
      }
      const cors = { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Headers': '*', 'Access-Control-Allow-Methods': 'POST, GET, OPTIONS' };
      if (request.method() === 'OPTIONS') return route.fulfill({ status: 204, headers: cors });
      const response = await fetch(local, { method: request.method(), headers: { 'Content-Type': 'application/json' }, body: request.postData() ?? undefined });
      return route.fulfill({ status: response.status, headers: { ...cors, 'Content-Type': 'application/json' }, body: await response.text() });
    },
  );
}

const CLOSE_TIMEOUT_MS = 20_000;

/** Waits for `work`, but no longer than `ms`. */
async function withinTime(work: Promise<unknown> | undefined, ms: number): Promise<void> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const expired = new Promise<void>((done) => {
    timer = setTimeout(() => {
      console.warn(`e2e teardown: a close took over ${ms} ms; going on without it`);
      done();
    }, ms);
  });
  await Promise.race([Promise.resolve(work).then(() => undefined), expired]);
  clearTimeout(timer);
}

/**
 * One stand-in and one browser for the calling test file, stopped after it. Tests that need a
 * clean slate call `env.sim.reset()` themselves.
 */
export function useE2e(options: { seed?: boolean; chains?: boolean; extraRpc?: Record<string, number> } = {}): E2eEnv {
  const env = { blockedRequests: [] as string[] } as E2eEnv;
  const contexts: BrowserContext[] = [];
  beforeAll(async () => {
    env.sim = await startSim(options);
    if (options.chains) env.chains = await env.sim.chains();
    try {
      env.browser = await launchBrowser();
    } catch (error) {
      await env.sim.stop();
      throw error;
    }
    env.newPage = async () => {
      const context = await env.browser.newContext({ baseURL: env.sim.url });
      contexts.push(context);
      if (options.chains) await routeOffline(context, env.sim.url, env.chains.chains, env.blockedRequests, options.extraRpc);
      return { context, page: await context.newPage() };
    };
  }, options.chains ? CHAIN_START_TIMEOUT_MS + 30_000 : undefined);
  afterAll(async () => {
    // Closing is bounded: on a busy machine a close once hung past the hook's
    // time after every test of the file had passed. The stand-in is stopped
    // (killed if need be) whatever the browser does.
    await withinTime(Promise.all(contexts.map((context) => context.close().catch(() => undefined))), CLOSE_TIMEOUT_MS);
    await withinTime(env.browser?.close().catch(() => undefined), CLOSE_TIMEOUT_MS);
    await env.sim?.stop();
  });
  return env;
}

/** Signs in through the stand-in from inside the page, the way the browser build does (cookie + session storage). */
export async function signInByApi(page: Page, email = DEMO_EMAIL, password = DEMO_PASSWORD): Promise<void> {
  await page.evaluate(
    async ({ email: e, password: p }) => {
      const response = await fetch('/api/auth/login', {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
        credentials: 'include',
        body: JSON.stringify({ email: e, password: p, useRefreshCookie: true }),
      });
      if (!response.ok) throw new Error(`sign-in failed: ${response.status}`);
      const body = await response.json();
      sessionStorage.setItem('ravelbloom_web_access_token', body.accessToken);
    },
    { email, password },
  );
}

export interface TestUser {
  email: string;
  password: string;
  /** The authenticator secret when the account was made with two-factor sign-in. */
  secret?: string | null;
}

let usersMade = 0;

/** A new verified account on the stand-in, named after its part in the test (`buyer1@…`). */
export async function createUser(sim: SimHandle, role: string, options: { twoFactor?: boolean } = {}): Promise<TestUser> {
  usersMade += 1;
  const email = `${role}${usersMade}@ravelbloom.example`;
  const password = `${role}-password-1`;
  const created = await sim.createUser({ email, password, verified: true, twoFactor: options.twoFactor });
  return { email, password, secret: created.twoFactorSecret };
}

export interface SignedInTabOptions {
  /** The account; the demo account when absent. */
  user?: { email: string; password: string };
  /** Runs on the new page before anything loads (a fake clock, routes, a test wallet). */
  prepare?(page: Page, context: BrowserContext): Promise<unknown>;
  /** A text that shows once the tab is ready; the main navigation when absent. */
  readyText?: string;
}

/** A new desktop-sized page, signed in through the stand-in, showing one tab of the main page. */
export async function openSignedInTab(env: E2eEnv, tab: string, options: SignedInTabOptions = {}): Promise<Page> {
  const { context, page } = await env.newPage();
  await page.setViewportSize({ width: 1280, height: 840 });
  await options.prepare?.(page, context);
  await page.goto('/login');
  await signInByApi(page, options.user?.email, options.user?.password);
  await page.goto(`/#${tab}`);
  if (options.readyText) await page.getByText(options.readyText).waitFor();
  else await page.getByRole('navigation', { name: 'Main' }).waitFor();
  return page;
}

/** Calls the stand-in's API with the page's own session; a refusal throws with its status and body. */
export async function pageApi<T = any>(page: Page, method: string, path: string, body?: unknown): Promise<T> {
  return page.evaluate(
    async ({ method: m, path: p, body: b }) => {
      const response = await fetch(`/api${p}`, {
        method: m,
        headers: { 'Content-Type': 'application/json', Accept: 'application/json', Authorization: `Bearer ${sessionStorage.getItem('ravelbloom_web_access_token')}` },
        body: b === undefined ? undefined : JSON.stringify(b),
      });
      const text = await response.text();
      if (!response.ok) throw new Error(`${m} ${p}: ${response.status} ${text}`);
      return text ? JSON.parse(text) : null;
    },
    { method, path, body },
  );
}

/** Moves the focus with the Tab key alone until it reaches the target. */
export async function tabTo(page: Page, target: Locator, limit = 80): Promise<void> {
  for (let presses = 0; presses < limit; presses += 1) {
    if (await target.evaluate((element) => element === document.activeElement)) return;
    await page.keyboard.press('Tab');
  }
  throw new Error('the Tab key never reached the target');
}

/** One axe rule that failed, with the elements it failed on. */
export interface AxeFinding {
  id: string;
  impact: string;
  help: string;
  targets: string[];
}

export type AxeImpact = 'critical' | 'serious' | 'moderate' | 'minor';

export interface AccessibilityReport {
  label: string;
  /** Failing elements per impact. */
  counts: Record<AxeImpact, number>;
  violations: AxeFinding[];
}

let axeSource: string | undefined;

function axeSourceText(): string {
  axeSource ??= readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
  return axeSource;
}

/**
 * Runs axe-core on the page as it is now. The source is evaluated through the automation
 * protocol rather than added as a script element, so a document's content policy (the host's
 * hash-only script-src) cannot refuse it.
 */
export async function checkAccessibility(page: Page, label: string): Promise<AccessibilityReport> {
  if (!(await page.evaluate(() => 'axe' in window))) await page.evaluate(axeSourceText());
  const violations = await page.evaluate(async () => {
    const axe = (window as unknown as { axe: typeof import('axe-core') }).axe;
    const results = await axe.run(document, {
      resultTypes: ['violations'],
      // Off by default as experimental, but it is how a visible label missing from the name shows.
      rules: { 'label-content-name-mismatch': { enabled: true } },
    });
    return results.violations.map((v) => ({
      id: v.id,
      impact: v.impact ?? 'minor',
      help: v.help,
      targets: v.nodes.map((n) => n.target.map(String).join(' ')),
    }));
  });
  const counts: Record<AxeImpact, number> = { critical: 0, serious: 0, moderate: 0, minor: 0 };
  for (const v of violations) counts[v.impact as AxeImpact] += v.targets.length;
  console.log(`[axe] ${label}: critical ${counts.critical}, serious ${counts.serious}, moderate ${counts.moderate}, minor ${counts.minor}` +
    (violations.length ? ` (${violations.map((v) => `${v.id}/${v.impact}`).join(', ')})` : ''));
  return { label, counts, violations };
}

/** The serious and critical findings of a report, one line each. */
export function blockingFindings(report: AccessibilityReport): string[] {
  return report.violations
    .filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => `${v.id} (${v.impact}): ${v.help} at ${v.targets.join(', ')}`);
}

/** Fails when axe finds a serious or critical violation on the page; returns the full report. */
export async function expectAccessible(page: Page, label: string): Promise<AccessibilityReport> {
  const report = await checkAccessibility(page, label);
  const blocking = blockingFindings(report);
  if (blocking.length) throw new Error(`${label}: ${blocking.length} serious or critical accessibility violation(s):\n  ${blocking.join('\n  ')}`);
  return report;
}
