// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { HostOperation, invokeHost, isHostMode } from './hostBridge';

afterEach(() => {
  delete window.__RAVELBLOOM_BRIDGE__;
  delete window.__RAVELBLOOM_HOST__;
});

describe('hostBridge', () => {
  it('tells host mode from browser mode by the bridge or its marker', () => {
    expect(isHostMode()).toBe(false);
    window.__RAVELBLOOM_HOST__ = true;
    expect(isHostMode()).toBe(true);
    delete window.__RAVELBLOOM_HOST__;
    window.__RAVELBLOOM_BRIDGE__ = { invoke: vi.fn() };
    expect(isHostMode()).toBe(true);
  });

  it('passes the operation and its named arguments through and settles as the host answers', async () => {
    const invoke = vi.fn((operation: string) =>
      operation === HostOperation.appVersion ? Promise.resolve('4.0.0') : Promise.reject('Command vault_close not allowed by ACL'),
    );
    window.__RAVELBLOOM_BRIDGE__ = { invoke };
    await expect(invokeHost(HostOperation.appVersion)).resolves.toBe('4.0.0');
    expect(invoke).toHaveBeenCalledWith('app_version', {});
    await expect(invokeHost(HostOperation.joinPaths, { paths: ['a', 'b'] })).rejects.toBe('Command vault_close not allowed by ACL');
    expect(invoke).toHaveBeenLastCalledWith('path_join', { paths: ['a', 'b'] });
  });

  it('rejects without a bridge instead of hanging', async () => {
    await expect(invokeHost(HostOperation.appVersion)).rejects.toThrow('The desktop host is not available.');
  });
});
