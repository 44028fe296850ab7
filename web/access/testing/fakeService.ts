// The service faked at the fetch seam for component tests: each test scripts the
// routes it expects; any other request fails the test loudly.
import { vi } from 'vitest';

export interface SentRequest {
  method: string;
  path: string;
  body: unknown;
  headers: Record<string, string>;
}

export interface FakeReply {
  status?: number;
  json?: unknown;
}

type Route = (request: SentRequest) => FakeReply | Promise<FakeReply>;

export interface FakeService {
  requests: SentRequest[];
  /** Requests sent to one "METHOD /path". */
  sent(route: string): SentRequest[];
  route(route: string, answer: Route | FakeReply): void;
}

export function installFakeService(): FakeService {
  const routes = new Map<string, Route>();
  const requests: SentRequest[] = [];
  const fetchFake = vi.fn(async (input: RequestInfo | URL, init: RequestInit = {}) => {
    const url = new URL(String(input));
    const method = (init.method ?? 'GET').toUpperCase();
    const path = url.pathname.replace(/^\/api/, '') + url.search;
    const headers = Object.fromEntries(new Headers(init.headers).entries());
    const request: SentRequest = { method, path, headers, body: init.body ? JSON.parse(String(init.body)) : undefined };
    requests.push(request);
    const route = routes.get(`${method} ${path}`);
    if (!route) throw new Error(`Unexpected request ${method} ${path}`);
    const reply = await route(request);
    const text = reply.json === undefined ? '' : JSON.stringify(reply.json);
    return new Response(text, { status: reply.status ?? 200, headers: { 'Content-Type': 'application/json' } });
  });
  vi.stubGlobal('fetch', fetchFake);
  return {
    requests,
    sent: (route) => requests.filter((r) => `${r.method} ${r.path}` === route),
    route: (route, answer) => routes.set(route, typeof answer === 'function' ? answer : () => answer),
  };
}

/** Resolves after pending promise callbacks have run. */
export function settle(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}
