import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { ConnectionMonitor, type ConnectionState } from './connection';
import { RavelbloomClient } from './RavelbloomClient';
import { startScriptedServer, type ScriptedServer } from './testing/scriptedServer';

describe("the client's connection state", () => {
  let server: ScriptedServer;
  beforeAll(async () => {
    server = await startScriptedServer();
  });
  afterAll(() => server.close());

  function watched() {
    const connection = new ConnectionMonitor();
    const seen: ConnectionState[] = [];
    connection.subscribe(() => seen.push(connection.getState()));
    const client = new RavelbloomClient({ baseUrl: server.baseUrl, connection });
    const call = (cut: boolean, status = 200) => {
      server.handle(() => (cut ? { cut: 'request' } : { status, json: {} }));
      return client.request('/x', { auth: false }).catch(() => undefined);
    };
    return { connection, seen, client, call };
  }

  it('doubts after one request without an answer, gives up after two in a row, and any answer clears it', async () => {
    const { connection, seen, call } = watched();
    await call(true);
    expect(connection.getState()).toBe('doubtful');
    await call(false);
    expect(connection.getState()).toBe('online');
    await call(true);
    await call(true);
    expect(connection.getState()).toBe('unreachable');
    await call(true);
    // An error status is still an answer.
    await call(false, 503);
    expect(seen).toEqual(['doubtful', 'online', 'doubtful', 'unreachable', 'online']);
  });

  it("counts a time-out, but not the caller's own cancel", async () => {
    const { connection, client } = watched();
    server.handle(() => ({ stall: 'request' }));
    const cancel = new AbortController();
    const cancelled = client.request('/x', { auth: false, signal: cancel.signal }).catch((e: unknown) => e);
    cancel.abort();
    expect(await cancelled).toMatchObject({ status: 408 });
    expect(connection.getState()).toBe('online');
    await client.request('/x', { auth: false, timeoutMs: 30 }).catch(() => undefined);
    expect(connection.getState()).toBe('doubtful');
  });
});
