// The remote wallet path, offline: a dApp-side sign client and the remote test wallet meet through
// the local relay; the wallet signs, switches chain, pays an intent on the local chain (confirmed by
// the stand-in) and refuses on demand without sending anything.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { SignClient } from '@walletconnect/sign-client';
import { createPublicClient, encodeFunctionData, http, parseUnits, verifyMessage, type Address, type Hex } from 'viem';
import { paymentAuthorizationText } from '../src/evm/authorization.js';
import { RemoteTestWallet } from '../src/remoteWallet.js';
import { startWalletRelay, type WalletRelay } from '../src/walletRelay.js';
import { useSim } from './helpers.js';
import { chainsOf, ERC20_TRANSFER, type ChainInfo } from './payer.js';

const sim = useSim({ chains: true });
let relay: WalletRelay;
let wallet: RemoteTestWallet;
let dapp: Awaited<ReturnType<typeof SignClient.init>>;
let topic: string;
let bsc: ChainInfo;

class MemoryStorage {
  private readonly map = new Map<string, unknown>();
  getKeys = async () => [...this.map.keys()];
  getEntries = async () => [...this.map.entries()];
  getItem = async (key: string) => this.map.get(key);
  setItem = async (key: string, value: unknown) => void this.map.set(key, value);
  removeItem = async (key: string) => void this.map.delete(key);
}

const request = (method: string, params: unknown, chainId = 'eip155:56') =>
  dapp.request<any>({ topic, chainId, request: { method, params } });

before(async () => {
  await sim.start();
  const info = await chainsOf(sim);
  bsc = info.chains.find((c) => c.chainId === 56)!;
  relay = await startWalletRelay();
  wallet = await RemoteTestWallet.start({
    relayUrl: relay.url,
    privateKey: info.accounts[4].privateKey,
    chains: Object.fromEntries(info.chains.map((c) => [c.chainId, c.rpcUrl])),
  });
  dapp = await SignClient.init({
    projectId: '3f9c2a7e5b1d4c8a9e6f0b2d7c4a1e58',
    relayUrl: relay.url,
    logger: 'silent',
    customStoragePrefix: 'rvb-test-dapp',
    storage: new MemoryStorage() as never,
    metadata: { name: 'Ravelbloom', description: 'test dApp side', url: 'https://app.ravelbloom.example', icons: [] },
  });
  const { uri, approval } = await dapp.connect({
    optionalNamespaces: { eip155: { chains: ['eip155:56', 'eip155:1', 'eip155:137'], methods: ['personal_sign', 'eth_sendTransaction', 'wallet_switchEthereumChain'], events: ['chainChanged', 'accountsChanged'] } },
  });
  assert.match(uri!, /^wc:[0-9a-f]{64}@2\?/);
  await wallet.pair(uri!);
  const session = await approval();
  topic = session.topic;
});

after(async () => {
  await dapp?.core.relayer.transportClose().catch(() => undefined);
  // The core's heartbeat would keep the test process alive.
  dapp?.core.heartbeat.stop();
  await wallet?.stop();
  await relay?.close();
});

test('pairing through the local relay gives an eip155 session for the chains the wallet has', () => {
  const session = dapp.session.get(topic);
  assert.deepEqual(session.namespaces.eip155.accounts.sort(), [`eip155:1:${wallet.address}`, `eip155:56:${wallet.address}`]);
  const methods = new Set(relay.log.map((e) => e.method));
  for (const m of ['irn_subscribe', 'wc_proposeSession', 'wc_approveSession']) assert.ok(methods.has(m), `${m} went through the relay`);
});

test('the remote wallet signs, switches chain and pays an intent that the stand-in confirms', async () => {
  await sim.call('POST', '/__sim/reset', { body: {} });
  const token = (await sim.login()).accessToken;
  const intent = (await sim.call('POST', '/__sim/payment-intents', { body: { chainKey: 'bsc', expectedAmount: '7.25' } })).body;

  const changed = new Promise((done) => dapp.once('session_event', ({ params }) => params.event.name === 'chainChanged' && done(params.event.data)));
  assert.equal(await request('wallet_switchEthereumChain', [{ chainId: '0x38' }]), null);
  assert.equal(await changed, 56);

  const message = paymentAuthorizationText(intent, wallet.address);
  const signature: Hex = await request('personal_sign', [`0x${Buffer.from(message).toString('hex')}`, wallet.address]);
  assert.ok(await verifyMessage({ address: wallet.address, message, signature }));
  const authorized = await sim.call('POST', `/purchase/${intent.id}/authorize-wallet`, { token, body: { senderWalletAddress: wallet.address, walletSignature: signature } });
  assert.equal(authorized.status, 200);

  const data = encodeFunctionData({ abi: ERC20_TRANSFER, functionName: 'transfer', args: [intent.recipientWalletSnapshot as Address, parseUnits(intent.expectedAmount, intent.token.decimals)] });
  const txHash: Hex = await request('eth_sendTransaction', [{ from: wallet.address, to: intent.tokenContractSnapshot, data }]);
  assert.equal((await sim.call('POST', `/purchase/${intent.id}/submit`, { token, body: { txHash } })).status, 200);
  const settled = (await sim.call('POST', `/__sim/payment-intents/${intent.id}/settled`)).body;
  assert.equal(settled.status, 'confirmed', settled.rejectionReason);
});

test('a refusal in the remote wallet reaches the dApp as 4001 and sends nothing', async () => {
  const chain = createPublicClient({ transport: http(bsc.rpcUrl) });
  const nonce = await chain.getTransactionCount({ address: wallet.address });
  const sentBefore = wallet.sentTransactions.length;
  for (const method of ['personal_sign', 'eth_sendTransaction']) wallet.refuse(method);
  await assert.rejects(request('personal_sign', ['0x68656c6c6f', wallet.address]), (e: any) => e.code === 4001);
  await assert.rejects(request('eth_sendTransaction', [{ from: wallet.address, to: bsc.tokenAddress, data: '0x' }]), (e: any) => e.code === 4001);
  assert.equal(wallet.sentTransactions.length, sentBefore);
  assert.equal(await chain.getTransactionCount({ address: wallet.address }), nonce);
  for (const method of ['personal_sign', 'eth_sendTransaction']) wallet.allow(method);
  // A chain the wallet has no node for is unknown to it.
  await assert.rejects(request('wallet_switchEthereumChain', [{ chainId: '0x89' }]), (e: any) => e.code === 4902);
});
