// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { installFakeHost, removeFakeHost } from '../test-support/fakeHost';
import { HostOperation, invokeHost, isHostMode } from './hostBridge';

afterEach(removeFakeHost);

describe('hostBridge', () => {
  it('tells host mode from browser mode by the bridge or its marker', () => {
    expect(isHostMode()).toBe(false);
    window.__RAVELBLOOM_HOST__ = true;
    expect(isHostMode()).toBe(true);
    delete window.__RAVELBLOOM_HOST__;
    installFakeHost({}, { marker: false });
    expect(isHostMode()).toBe(true);
  });

  it('passes the operation and its named arguments through and settles as the host answers', async () => {
    const invoke = installFakeHost(
      {
        app_version: () => '4.0.0',
        path_join: () => Promise.reject('Command vault_close not allowed by ACL'),
      },
      { marker: false },
    );
    await expect(invokeHost(HostOperation.appVersion)).resolves.toBe('4.0.0');
    expect(invoke).toHaveBeenCalledWith('app_version', {});
    await expect(invokeHost(HostOperation.joinPaths, { paths: ['a', 'b'] })).rejects.toBe('Command vault_close not allowed by ACL');
    expect(invoke).toHaveBeenLastCalledWith('path_join', { paths: ['a', 'b'] });
  });

  it('fails loudly in tests on an operation the fake host was not given', async () => {
    installFakeHost({ app_version: () => '4.0.0' });
    await expect(invokeHost(HostOperation.vaultSave, { snapshotPath: 'x' })).rejects.toThrow('unexpected host operation: vault_save');
  });

  it('rejects without a bridge instead of hanging', async () => {
    await expect(invokeHost(HostOperation.appVersion)).rejects.toThrow('The desktop host is not available.');
  });
});
