import { describe, expect, it } from 'vitest';
import { loadBuildSettings } from './buildSettings';

describe('wallet build settings', () => {
  it('reads the release file: a 32-digit project id, a relay URL and no RPC overrides', () => {
    const settings = loadBuildSettings({});
    expect(settings.walletProjectId).toMatch(/^[0-9a-f]{32}$/);
    expect(settings.walletRelayUrl).toMatch(/^wss:\/\//);
    expect(settings.chainRpcUrls).toEqual({});
  });

  it('takes the relay and the chain endpoints from the environment of a test build', () => {
    const settings = loadBuildSettings({
      RVB_WALLET_RELAY_URL: 'ws://127.0.0.1:9001',
      RVB_CHAIN_RPC_URLS: '{"56":"http://127.0.0.1:8545","1":"http://127.0.0.1:8546"}',
    });
    expect(settings.walletRelayUrl).toBe('ws://127.0.0.1:9001');
    expect(settings.chainRpcUrls).toEqual({ 56: 'http://127.0.0.1:8545', 1: 'http://127.0.0.1:8546' });
  });

  it.each([
    ['a project id that is not 32 hex digits', { RVB_WALLET_PROJECT_ID: 'abc' }],
    ['a relay that is not a WebSocket URL', { RVB_WALLET_RELAY_URL: 'http://relay.local' }],
    ['RPC overrides that are a list', { RVB_CHAIN_RPC_URLS: '["http://127.0.0.1:8545"]' }],
    ['an RPC override keyed by a name', { RVB_CHAIN_RPC_URLS: '{"bsc":"http://127.0.0.1:8545"}' }],
    ['an RPC override that is no URL', { RVB_CHAIN_RPC_URLS: '{"56":"127.0.0.1:8545"}' }],
  ])('refuses %s', (_name, env) => {
    expect(() => loadBuildSettings(env)).toThrow();
  });
});
