import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { base32Decode, base32Encode, matchTotpStep, totp, type TotpAlgorithm } from '../src/totp.js';

const here = dirname(fileURLToPath(import.meta.url));
// shared/ sits beside the repository checkout.
const vectorsPath = resolve(here, '../../../../shared/testdata/totp-rfc6238/rfc6238-totp.json');

test('TOTP codes match the RFC 6238 test vectors', { skip: !existsSync(vectorsPath) && 'RFC 6238 vectors not found beside the repository' }, () => {
  const data = JSON.parse(readFileSync(vectorsPath, 'utf8'));
  const rows = data.all_vectors as { mode: string; unix_time: number; totp: string }[];
  assert.ok(rows.length >= 6);
  for (const row of rows) {
    const mode = row.mode as keyof typeof data.keys;
    const key = Buffer.from(data.keys[mode].hex, 'hex');
    assert.equal(totp(key, row.unix_time * 1000, 8, String(mode).toLowerCase() as TotpAlgorithm), row.totp, `${String(mode)} at ${row.unix_time}`);
  }
});

test('base32 round trip and RFC 4648 examples', () => {
  assert.equal(base32Encode(Buffer.from('foobar')), 'MZXW6YTBOI');
  assert.equal(base32Decode('MZXW6YTBOI======').toString(), 'foobar');
  const bytes = Buffer.from([0, 255, 17, 34, 51, 68, 85, 102, 119, 136, 153]);
  assert.deepEqual(base32Decode(base32Encode(bytes)), bytes);
});

test('a code is matched in its own step and one step either side only', () => {
  const secret = base32Encode(Buffer.from('12345678901234567890'));
  const at = 59_000;
  const sixDigit = totp(base32Decode(secret), at);
  assert.match(sixDigit, /^\d{6}$/);
  assert.equal(matchTotpStep(secret, sixDigit, at), 1);
  assert.equal(matchTotpStep(secret, sixDigit, at + 30_000), 1);
  assert.equal(matchTotpStep(secret, sixDigit, at + 90_000), null);
  assert.equal(matchTotpStep(secret, 'abcdef', at), null);
});
