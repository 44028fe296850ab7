// Payments checked on the local chains: a matching transfer confirms the intent and delivers
// the purchase; every mismatch, a failed transaction, a replayed hash and a forged
// authorization are refused.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { createPublicClient, createWalletClient, http, type Address, type Hex } from 'viem';
import { privateKeyToAccount } from 'viem/accounts';
import { paymentAuthorizationText } from '../src/evm/authorization.js';
import { localViemChain } from '../src/evm/localChain.js';
import { loadTestToken } from '../src/evm/token.js';
import { useSim } from './helpers.js';
import { authorize, chainsOf, payIntent, sendTransfer, type ChainInfo, type Funded } from './payer.js';

const sim = useSim({ chains: true });
let token: string;
let bsc: ChainInfo;
let eth: ChainInfo;
let payer: Funded;
let other: Funded;
let decoyToken: Address;

async function deployDecoyToken(chain: ChainInfo, deployer: Funded): Promise<Address> {
  const viemChain = localViemChain(chain.chainId, chain.rpcUrl);
  const wallet = createWalletClient({ account: privateKeyToAccount(deployer.privateKey), chain: viemChain, transport: http(chain.rpcUrl) });
  const { abi, bytecode } = loadTestToken();
  const hash = await wallet.deployContract({ abi, bytecode, args: [[deployer.address], 10n ** 12n] });
  const receipt = await createPublicClient({ chain: viemChain, transport: http(chain.rpcUrl) }).waitForTransactionReceipt({ hash });
  return receipt.contractAddress!;
}

async function newIntent(body: Record<string, unknown> = {}) {
  return (await sim.call('POST', '/purchase/boost', { token, body: { boostKey: 'multiplier_x2', paymentTokenId: 'tok_usdt_bsc', ...body } })).body;
}

before(async () => {
  await sim.start();
  const info = await chainsOf(sim);
  bsc = info.chains.find((c) => c.chainId === 56)!;
  eth = info.chains.find((c) => c.chainId === 1)!;
  [payer, other] = info.accounts;
  decoyToken = await deployDecoyToken(bsc, other);
});

// Each test starts from the seeded state (the chains keep running; subtests share their test's state).
async function fresh() {
  await sim.call('POST', '/__sim/reset', { body: {} });
  token = (await sim.login()).accessToken;
}

async function boostCount(key: string) {
  const dashboard = (await sim.call('GET', '/me/dashboard', { token })).body;
  return dashboard.activeBoosts.filter((b: any) => b.boostKey === key).length;
}

test('intents point at the local chain and its own test token', async () => {
  await fresh();
  assert.notEqual(bsc.tokenAddress.toLowerCase(), eth.tokenAddress.toLowerCase(), 'each chain has its own token address');
  const intent = await newIntent();
  assert.equal(intent.chainConfig.chainId, 56);
  assert.equal(intent.chainConfig.rpcUrl, bsc.rpcUrl);
  assert.equal(intent.rpcUrlSnapshot, bsc.rpcUrl);
  assert.equal(intent.tokenContractSnapshot, bsc.tokenAddress);
  assert.deepEqual([intent.token.symbol, intent.token.decimals], ['USDT', 6]);
  const methods = (await sim.call('GET', '/client/payment-methods', { token })).body.items;
  assert.deepEqual(methods.map((m: any) => [m.chain.chainId, m.token.contractAddress, m.token.decimals]), [[56, bsc.tokenAddress, 6], [1, eth.tokenAddress, 6]]);
  await sim.call('DELETE', `/purchase/${intent.id}`, { token });
});

test('a matching transfer confirms the payment and activates the boost', async () => {
  await fresh();
  const before = await boostCount('multiplier_x2');
  const intent = await newIntent();
  const { txHash, settled } = await payIntent(sim, token, intent, payer);
  assert.equal(settled.status, 'confirmed', settled.rejectionReason);
  assert.equal(settled.submittedTxHash, txHash.toLowerCase());
  assert.equal(await boostCount('multiplier_x2'), before + 1);
  const history = (await sim.call('GET', '/me/history', { token })).body.items;
  assert.ok(history.some((h: any) => h.txHash === txHash.toLowerCase()), 'the purchase is recorded with its transaction');
});

test('a transfer that differs from the intent leaves it rejected', async (t) => {
  await fresh();
  const cases: { name: string; pay: (intent: any) => { as?: Funded; transfer?: Parameters<typeof sendTransfer>[3] }; reason: RegExp }[] = [
    { name: 'wrong amount', pay: () => ({ transfer: { amount: '14.999999' } }), reason: /units instead of/ },
    { name: 'wrong recipient', pay: () => ({ transfer: { to: other.address } }), reason: /another recipient/ },
    { name: 'wrong token', pay: () => ({ as: other, transfer: { token: decoyToken } }), reason: /another token/ },
    { name: 'wrong sender', pay: () => ({ as: other }), reason: /another wallet/ },
    { name: 'reverted transfer', pay: () => ({ transfer: { amount: '99999999', gas: 100_000n } }), reason: /transaction failed/ },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const before = await boostCount('multifinger_2');
      const intent = await newIntent({ boostKey: 'multifinger_2' });
      assert.equal((await authorize(sim, token, intent, payer.privateKey)).status, 200);
      const { as = payer, transfer } = c.pay(intent);
      // The decoy token is held by the other account: the "wrong token" case must send a real Transfer.
      const txHash = await sendTransfer(bsc, as.privateKey, intent, transfer);
      assert.equal((await sim.call('POST', `/purchase/${intent.id}/submit`, { token, body: { txHash } })).status, 200);
      const settled = (await sim.call('POST', `/__sim/payment-intents/${intent.id}/settled`)).body;
      assert.equal(settled.status, 'rejected');
      assert.match(settled.rejectionReason, c.reason);
      assert.equal(await boostCount('multifinger_2'), before, 'nothing is delivered');
    });
  }
});

test('a transaction hash is accepted once, even for another intent', async () => {
  await fresh();
  const first = await newIntent({ boostKey: 'multifinger_5' });
  const { txHash, settled } = await payIntent(sim, token, first, payer, { amount: '40' });
  assert.equal(settled.status, 'confirmed');
  const second = await newIntent({ boostKey: 'multiplier_x3', paymentTokenId: 'tok_usdt_eth' });
  assert.equal((await authorize(sim, token, second, payer.privateKey)).status, 200);
  for (const hash of [txHash, txHash.toUpperCase().replace('0X', '0x')]) {
    const replay = await sim.call('POST', `/purchase/${second.id}/submit`, { token, body: { txHash: hash } });
    assert.deepEqual([replay.status, replay.body.code], [409, 'purchase_tx_reused']);
  }
  assert.equal((await sim.call('GET', `/purchase/${second.id}`, { token })).body.status, 'pending');
});

test('an authorization not signed by the claimed wallet for this intent is refused', async (t) => {
  await fresh();
  const intent = await newIntent({ boostKey: 'multiplier_x3' });
  const otherIntent = await newIntent({ boostKey: 'multifinger_5' });
  const signer = privateKeyToAccount(payer.privateKey);
  const forger = privateKeyToAccount(other.privateKey);
  const cases: { name: string; address: Address; signature: () => Promise<Hex> }[] = [
    { name: 'signed by another key', address: signer.address, signature: () => forger.signMessage({ message: paymentAuthorizationText(intent, signer.address) }) },
    { name: 'signed for another intent', address: signer.address, signature: () => signer.signMessage({ message: paymentAuthorizationText(otherIntent, signer.address) }) },
    { name: 'signed for another amount', address: signer.address, signature: () => signer.signMessage({ message: paymentAuthorizationText({ ...intent, expectedAmount: '0.01' }, signer.address) }) },
    { name: 'not a valid signature', address: signer.address, signature: async () => `0x${'ab'.repeat(64)}ff` as Hex },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const refused = await sim.call('POST', `/purchase/${intent.id}/authorize-wallet`, { token, body: { senderWalletAddress: c.address, walletSignature: await c.signature() } });
      assert.deepEqual([refused.status, refused.body.code], [400, 'purchase_wallet_signature_invalid']);
      assert.match(refused.body.message, /signature/);
    });
  }
  const stored = (await sim.call('GET', `/__sim/payment-intents/${intent.id}`)).body;
  assert.equal(stored.senderWalletAddress, null, 'a refused authorization leaves no wallet on the intent');
  const submit = await sim.call('POST', `/purchase/${intent.id}/submit`, { token, body: { txHash: `0x${'cd'.repeat(32)}` } });
  assert.equal(submit.body.code, 'purchase_wallet_not_authorized');
});
