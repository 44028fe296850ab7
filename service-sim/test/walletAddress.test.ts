// The withdrawal address check: format and EIP-55 checksum, and nothing saved when refused.
import assert from 'node:assert/strict';
import { beforeEach, test } from 'node:test';
import { walletAddressProblem } from '../src/routes/withdrawals.js';
import { useSim } from './helpers.js';

const sim = useSim();
let token = '';
beforeEach(async () => {
  await sim.call('POST', '/__sim/reset', { body: {} });
  token = (await sim.login()).accessToken;
});

// The first four are the checksummed examples of EIP-55 itself.
const CASES: [string, string, 'ok' | 'format' | 'checksum'][] = [
  ['all caps body', '0x52908400098527886E0F7030069857D2E4169EE7', 'ok'],
  ['all lower body', '0xde709f2102306220921060314715629080e2fb77', 'ok'],
  ['mixed case', '0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed', 'ok'],
  ['mixed case 2', '0xfB6916095ca1df60bB79Ce92cE3Ea74c37c5d359', 'ok'],
  ['digits only', `0x${'4'.repeat(40)}`, 'ok'],
  ['one letter case flipped', '0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAeD', 'checksum'],
  ['all upper letters, not the checksum', '0xFB6916095CA1DF60BB79CE92CE3EA74C37C5D359', 'checksum'],
  ['39 digits', `0x${'a'.repeat(39)}`, 'format'],
  ['41 digits', `0x${'a'.repeat(41)}`, 'format'],
  ['not hexadecimal', `0x${'g'.repeat(40)}`, 'format'],
  ['no 0x', 'a'.repeat(42), 'format'],
];

test('addresses are checked for form and checksum', () => {
  for (const [name, address, expected] of CASES) {
    const problem = walletAddressProblem(address);
    const kind = problem === null ? 'ok' : /checksum/.test(problem) ? 'checksum' : 'format';
    assert.equal(kind, expected, name);
  }
});

test('a refused address is answered 400 with its reason and changes nothing', async () => {
  const unlock = await sim.unlock(token);
  const before = (await sim.call('GET', '/me/withdrawal-wallet', { token })).body;
  for (const address of ['0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAeD', '0xnot-an-address']) {
    const refused = await sim.call('POST', '/me/withdrawal-wallet/change-request', { token, unlock, body: { walletAddress: address } });
    assert.equal(refused.status, 400);
    assert.equal(refused.body.code, 'wallet_address_invalid');
    assert.match(refused.body.message, /wallet address/);
  }
  assert.deepEqual((await sim.call('GET', '/me/withdrawal-wallet', { token })).body, before);
  const accepted = await sim.call('POST', '/me/withdrawal-wallet/change-request', { token, unlock, body: { walletAddress: '0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed' } });
  assert.equal(accepted.body.action, 'pending');
});
