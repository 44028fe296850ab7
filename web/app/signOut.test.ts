// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createTestQueryClient } from '../test-support/queryClient';
import { signOut } from './sessionFlows';

afterEach(() => vi.restoreAllMocks());

function deps(disconnectWallet: () => Promise<unknown>) {
  const steps: string[] = [];
  return {
    steps,
    deps: {
      client: { logout: vi.fn(async () => void steps.push('logout')) },
      tokenStore: { getAccessToken: vi.fn(async () => 'a'), clearTokens: vi.fn(async () => void steps.push('clear tokens')) },
      unlockTokenStore: { clearUnlockToken: vi.fn(async () => void steps.push('clear unlock')) },
      queryClient: createTestQueryClient(),
      disconnectWallet: vi.fn(async () => {
        steps.push('disconnect wallet');
        return disconnectWallet();
      }),
      resetShell: vi.fn(),
      replaceRoute: vi.fn((path: string) => void steps.push(`route ${path}`)),
    },
  };
}

describe('sign-out and the wallet', () => {
  it('disconnects the wallet after the service logout and before the tokens are cleared', async () => {
    const { steps, deps: d } = deps(async () => undefined);
    await signOut(d);
    expect(steps).toEqual(['logout', 'disconnect wallet', 'clear unlock', 'clear tokens', 'route /login']);
  });

  it('logs a failed disconnect and still signs out', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const failure = new Error('wallet gone');
    const { steps, deps: d } = deps(async () => Promise.reject(failure));
    await signOut(d);
    expect(warn).toHaveBeenCalledWith('Web wallet disconnect failed:', failure);
    expect(steps.slice(-2)).toEqual(['clear tokens', 'route /login']);
  });
});
