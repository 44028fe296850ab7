import { describe, expect, it } from 'vitest';
import { parseVersion, updateDecision } from './version';

describe('update decision', () => {
  it.each([
    ['4.0.0', '4.0.0', 'none'],
    ['4.0.0', '4.0.1', 'soft'],
    ['4.0.0', '4.1.0', 'force'],
    ['4.0.0', '5.0.0', 'force'],
    ['4.0.0', '3.9.9', 'none'],
    ['4.2.0', '4.1.9', 'none'],
    ['4.0.5', '4.0.4', 'none'],
    ['4.0.0', 'v4.0.1', 'soft'],
    ['4.0.0', 'V4.0.1', 'soft'],
    ['4.0.0', '4.0.1-beta', 'soft'],
    ['4.0.0', '4.0.1+build.7', 'soft'],
    ['4.0.0', '  4.1.0  ', 'force'],
    ['4.0.0', '4.0', 'none'],
    ['4.0.0', '4.0.1.2', 'none'],
    ['4.0.0', '4.0.1beta', 'none'],
    ['4.0.0', '', 'none'],
    ['', '9.9.9', 'none'],
    [null, '9.9.9', 'none'],
    ['4.0.0-rc1', '4.0.1', 'soft'],
    ['4.9.0', '4.10.0', 'force'],
    ['4.0.9007199254740993', '4.0.9007199254740994', 'soft'],
  ])('installed %s, latest %s gives %s', (installed, latest, expected) => {
    expect(updateDecision(installed, latest)).toBe(expected);
  });

  it('reads the three numbers and ignores what follows "-" or "+"', () => {
    expect(parseVersion('v1.2.3-x')).toEqual({ major: 1n, minor: 2n, patch: 3n });
    expect(parseVersion('1.2.x')).toBeNull();
  });
});
