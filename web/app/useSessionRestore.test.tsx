// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { ApiError } from '../client/ApiError';
import { ServicesProvider } from '../shell/services';
import { createTestServices } from '../test-support/services';
import { useSessionRestore } from './useSessionRestore';

const unreachable = () => new ApiError(0, "Ravelbloom can't be reached. Check your connection and try again.", { code: 'network_unreachable' });

async function flush() {
  await act(async () => {
    for (let i = 0; i < 10; i += 1) await Promise.resolve();
  });
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('session restore while the service cannot be asked', () => {
  it('tries again after 2, 4, 8, 16, 32 and then every 60 s, and stops once it is in', async () => {
    const failures = 8;
    const me = vi.fn(async () => {
      if (me.mock.calls.length <= failures) throw unreachable();
      return { user: { id: 'u1' } };
    });
    const services = createTestServices({ me });
    const setUser = vi.fn();
    const wrapper = ({ children }: { children: ReactNode }) => <ServicesProvider services={services}>{children}</ServicesProvider>;
    const { result } = renderHook(() => useSessionRestore({ setUser, setLocked: vi.fn() }), { wrapper });
    await flush();
    expect(me).toHaveBeenCalledTimes(1);
    expect(result.current.problem).toBeInstanceOf(ApiError);

    const waits: number[] = [];
    while (me.mock.calls.length <= failures) {
      const before = me.mock.calls.length;
      let waited = 0;
      while (me.mock.calls.length === before) {
        await act(async () => vi.advanceTimersByTime(1_000));
        await flush();
        waited += 1;
      }
      waits.push(waited);
    }
    expect(waits).toEqual([2, 4, 8, 16, 32, 60, 60, 60]);
    expect(setUser).toHaveBeenCalledWith({ id: 'u1' });
    expect(result.current).toMatchObject({ restoring: false, problem: null });
    expect(services.tokenStore.clearTokens).not.toHaveBeenCalled();
    expect(services.replaceRoute).not.toHaveBeenCalled();
    await act(async () => vi.advanceTimersByTime(600_000));
    expect(me).toHaveBeenCalledTimes(failures + 1);
  });

  it('ends the session when a later attempt is refused, and the browser online event asks at once', async () => {
    const me = vi.fn().mockRejectedValueOnce(unreachable()).mockRejectedValue(new ApiError(401, 'Your session has expired. Please log in again.'));
    const services = createTestServices({ me, refreshSession: vi.fn() });
    const setLocked = vi.fn();
    const wrapper = ({ children }: { children: ReactNode }) => <ServicesProvider services={services}>{children}</ServicesProvider>;
    const { result } = renderHook(() => useSessionRestore({ setUser: vi.fn(), setLocked }), { wrapper });
    await flush();
    expect(result.current.problem).not.toBeNull();
    act(() => void window.dispatchEvent(new Event('online')));
    await flush();
    expect(me).toHaveBeenCalledTimes(2);
    expect(services.tokenStore.clearTokens).toHaveBeenCalled();
    expect(services.unlockTokenStore.clearUnlockToken).toHaveBeenCalled();
    expect(services.replaceRoute).toHaveBeenCalledWith('/login');
    expect(result.current.restoring).toBe(false);
  });
});
