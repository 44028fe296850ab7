// The pieces of the chain check that need no chain: the committed token build and the
// authorization text a wallet signs.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { paymentAuthorizationText } from '../src/evm/authorization.js';
import { compileTestToken, loadTestToken } from '../src/evm/token.js';

test('the committed test token build is what its source compiles to', () => {
  const fresh = compileTestToken();
  const committed = loadTestToken();
  assert.equal(committed.compiler, fresh.compiler);
  assert.deepEqual(committed.abi, fresh.abi);
  assert.equal(committed.bytecode, fresh.bytecode, 'rebuild with: node dist/src/evm/token.js --write');
});

test('the authorization text is ten lines, byte for byte, with its fallbacks', () => {
  const intent = {
    id: 'pi_000042',
    expectedAmount: '12.5',
    token: { symbol: 'USDT' },
    chainConfig: { chainName: 'BNB Smart Chain', chainKey: 'bsc' },
    recipientWalletSnapshot: '0x5f1c0a7e3b9d2c4e6a8b0d1f3e5c7a9b2d4f6e81',
    tokenContractSnapshot: '0x55d398326f99059fF775485246999027B3197955',
  };
  const payer = '0xf39Fd6e51aad88F6F4ce6aB8827279cffFb92266';
  assert.equal(
    paymentAuthorizationText(intent, payer),
    'Ravelbloom (RVB) payment authorization\n\nPayment intent: pi_000042\nPayer wallet: 0xf39Fd6e51aad88F6F4ce6aB8827279cffFb92266\n' +
      'Expected amount: 12.5 USDT\nNetwork: BNB Smart Chain\nRecipient: 0x5f1c0a7e3b9d2c4e6a8b0d1f3e5c7a9b2d4f6e81\n' +
      'Token contract: 0x55d398326f99059fF775485246999027B3197955\n\nI authorize this wallet to pay this Ravelbloom (RVB) payment intent.',
  );
  const cases: [Partial<typeof intent> & Record<string, unknown>, number, string][] = [
    [{ token: null as never }, 4, 'Expected amount: 12.5 USDT'],
    [{ chainConfig: { chainName: '', chainKey: 'bsc' } }, 5, 'Network: bsc'],
    [{ chainConfig: null as never }, 5, 'Network: unknown'],
  ];
  for (const [change, line, expected] of cases) {
    assert.equal(paymentAuthorizationText({ ...intent, ...change }, payer).split('\n')[line], expected);
  }
});
