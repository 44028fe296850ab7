import { describe, expect, it } from 'vitest';
import {
  parseScreenLockConfig,
  readScreenLockConfig,
  screenLockStorageKey,
  screenLockTimeoutMs,
  writeScreenLockConfig,
} from './lockSettings';

class MemoryStorage implements Pick<Storage, 'getItem' | 'setItem'> {
  items = new Map<string, string>();
  getItem(key: string) {
    return this.items.get(key) ?? null;
  }
  setItem(key: string, value: string) {
    this.items.set(key, value);
  }
}

describe('screen lock settings', () => {
  it.each([
    ['nothing stored', null, { enabled: false, timeout: '5m' }],
    ['not JSON', '{enabled: true', { enabled: false, timeout: '5m' }],
    ['an array', '[true, "1m"]', { enabled: false, timeout: '5m' }],
    ['a bare true', 'true', { enabled: false, timeout: '5m' }],
    ['JSON null', 'null', { enabled: false, timeout: '5m' }],
    ['a valid record', '{"enabled":true,"timeout":"immediate"}', { enabled: true, timeout: 'immediate' }],
    ['an unknown timeout', '{"enabled":true,"timeout":"15m"}', { enabled: true, timeout: '5m' }],
    ['enabled as text', '{"enabled":"true","timeout":"30m"}', { enabled: false, timeout: '30m' }],
    ['enabled as 1', '{"enabled":1,"timeout":"1m"}', { enabled: false, timeout: '1m' }],
    ['a missing timeout', '{"enabled":true}', { enabled: true, timeout: '5m' }],
  ])('reads %s strictly', (_name, stored, expected) => {
    expect(parseScreenLockConfig(stored)).toEqual(expected);
  });

  it('keeps one record per user under its own key and needs a user to write', () => {
    const storage = new MemoryStorage() as unknown as Storage;
    writeScreenLockConfig('u1', { enabled: true, timeout: '10m' }, storage);
    expect(storage.getItem('ravelbloom.screen-lock.v1.u1')).toBe('{"enabled":true,"timeout":"10m"}');
    expect(readScreenLockConfig('u1', storage)).toEqual({ enabled: true, timeout: '10m' });
    expect(readScreenLockConfig('u2', storage)).toEqual({ enabled: false, timeout: '5m' });
    expect(readScreenLockConfig('', storage)).toEqual({ enabled: false, timeout: '5m' });
    expect(() => writeScreenLockConfig('', { enabled: true, timeout: '1m' }, storage)).toThrow(
      'Sign in before changing App Lock settings.',
    );
    expect(screenLockStorageKey('abc')).toBe('ravelbloom.screen-lock.v1.abc');
  });

  it('maps timeout keys to milliseconds with five minutes for anything unknown', () => {
    expect(['immediate', '1m', '5m', '10m', '20m', '30m', '15m'].map(screenLockTimeoutMs)).toEqual([
      0, 60_000, 300_000, 600_000, 1_200_000, 1_800_000, 300_000,
    ]);
  });
});
