// Test helpers: a stand-in on a free port and a small HTTP client for it.
import { after, before } from 'node:test';
import { startSimServer, type SimServer } from '../src/server.js';
import { DEMO_EMAIL, DEMO_PASSWORD } from '../src/seed.js';

export interface CallOptions {
  body?: unknown;
  token?: string;
  unlock?: string;
  headers?: Record<string, string>;
}

export interface CallResult {
  status: number;
  body: any;
  headers: Headers;
}

export class TestSim {
  running!: SimServer;
  private starting?: Promise<void>;

  constructor(private readonly options: { chains?: boolean } = {}) {}

  /** Starts the server once; every call waits for it, whatever order the hooks run in. */
  start(): Promise<void> {
    this.starting ??= startSimServer({ port: 0, chains: this.options.chains }).then((running) => {
      this.running = running;
    });
    return this.starting;
  }

  get url() {
    return this.running.url;
  }

  async call(method: string, path: string, options: CallOptions = {}): Promise<CallResult> {
    await this.start();
    const headers: Record<string, string> = { Accept: 'application/json', ...options.headers };
    if (options.body !== undefined) headers['Content-Type'] = 'application/json';
    if (options.token) headers.Authorization = `Bearer ${options.token}`;
    if (options.unlock) headers['X-App-Unlock-Token'] = options.unlock;
    const response = await fetch(`${this.url}${path.startsWith('/__sim') ? '' : '/api'}${path}`, {
      method,
      headers,
      body: options.body === undefined ? undefined : JSON.stringify(options.body),
    });
    const text = await response.text();
    return { status: response.status, body: text ? JSON.parse(text) : undefined, headers: response.headers };
  }

  async login(email = DEMO_EMAIL, password = DEMO_PASSWORD): Promise<{ accessToken: string; refreshToken: string; user: any }> {
    const result = await this.call('POST', '/auth/login', { body: { email, password, useRefreshCookie: false } });
    if (result.status !== 200) throw new Error(`login failed: ${result.status} ${JSON.stringify(result.body)}`);
    return result.body;
  }

  async unlock(token: string, password = DEMO_PASSWORD): Promise<string> {
    const result = await this.call('POST', '/me/app-lock/password-unlock', { token, body: { password } });
    if (result.status !== 200) throw new Error(`unlock failed: ${result.status}`);
    return result.body.unlockToken;
  }

  advance(ms: number) {
    this.running.sim.clock.advance(ms);
  }
}

/**
 * One stand-in per test file, reset to the seeded demo state before every test that asks for it.
 * With chains, it also runs the local EVM chains (once per file: they take seconds to start).
 */
export function useSim(options: { chains?: boolean } = {}): TestSim {
  const sim = new TestSim(options);
  before(() => sim.start());
  after(async () => {
    await sim.start();
    await sim.running.close();
  });
  return sim;
}

export { DEMO_EMAIL, DEMO_PASSWORD };
