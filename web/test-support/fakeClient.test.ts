import { describe, expect, it, vi } from 'vitest';
import { createFakeClient } from './fakeClient';

describe('fake client', () => {
  it('answers the scripted operations and throws on any other', async () => {
    const client = createFakeClient({ me: vi.fn(async () => ({ user: { id: 'u1' } })) });
    await expect(client.me()).resolves.toEqual({ user: { id: 'u1' } });
    expect(() => client.dashboard()).toThrow('unexpected call: dashboard');
    // Awaiting the client itself must not look like a call.
    expect(await Promise.resolve(client)).toBe(client);
  });
});
