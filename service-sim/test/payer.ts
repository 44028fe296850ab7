// Test helpers that pay an intent the way a wallet does: sign the authorization, transfer the
// test token on the local chain, report the hash.
import assert from 'node:assert/strict';
import { createWalletClient, http, parseAbi, parseUnits, type Address, type Hex } from 'viem';
import { privateKeyToAccount } from 'viem/accounts';
import { paymentAuthorizationText } from '../src/evm/authorization.js';
import { localViemChain } from '../src/evm/localChain.js';
import type { TestSim } from './helpers.js';

export const ERC20_TRANSFER = parseAbi(['function transfer(address to, uint256 value) returns (bool)']);

/** A key that is on no chain: enough for signatures alone. */
export const OFFCHAIN_KEY: Hex = `0x${'5a'.repeat(32)}`;

export interface ChainInfo { chainId: number; chainKey: string; rpcUrl: string; tokenAddress: Address; tokenDecimals: number; recipientWallet: Address }
export interface Funded { address: Address; privateKey: Hex }

export async function chainsOf(sim: TestSim): Promise<{ chains: ChainInfo[]; accounts: Funded[] }> {
  return (await sim.call('GET', '/__sim/chains')).body;
}

/** The body of an authorize-wallet call, signed as a wallet would sign it. */
export async function signedAuthorization(intent: any, privateKey: Hex = OFFCHAIN_KEY) {
  const account = privateKeyToAccount(privateKey);
  const walletSignature = await account.signMessage({ message: paymentAuthorizationText(intent, account.address) });
  return { senderWalletAddress: account.address, walletSignature };
}

export async function authorize(sim: TestSim, token: string, intent: any, privateKey: Hex = OFFCHAIN_KEY) {
  return sim.call('POST', `/purchase/${intent.id}/authorize-wallet`, { token, body: await signedAuthorization(intent, privateKey) });
}

export interface TransferOptions { to?: Address; amount?: string; token?: Address; gas?: bigint }

/** Sends a token transfer on the intent's chain; by default exactly what the intent asks for. */
export async function sendTransfer(chain: ChainInfo, privateKey: Hex, intent: any, options: TransferOptions = {}): Promise<Hex> {
  const wallet = createWalletClient({ account: privateKeyToAccount(privateKey), chain: localViemChain(chain.chainId, chain.rpcUrl), transport: http(chain.rpcUrl) });
  return wallet.writeContract({
    address: options.token ?? intent.tokenContractSnapshot,
    abi: ERC20_TRANSFER,
    functionName: 'transfer',
    args: [options.to ?? intent.recipientWalletSnapshot, parseUnits(options.amount ?? intent.expectedAmount, intent.token.decimals)],
    ...(options.gas ? { gas: options.gas } : {}),
  });
}

/** Authorizes, transfers, reports and waits for the chain check's verdict; returns the intent as the stand-in holds it. */
export async function payIntent(sim: TestSim, token: string, intent: any, payer: Funded, options: TransferOptions = {}) {
  const { chains } = await chainsOf(sim);
  const chain = chains.find((c) => c.chainId === intent.chainConfig.chainId);
  assert.ok(chain, `no local chain ${intent.chainConfig.chainId}`);
  assert.equal((await authorize(sim, token, intent, payer.privateKey)).status, 200);
  const txHash = await sendTransfer(chain, payer.privateKey, intent, options);
  const submitted = await sim.call('POST', `/purchase/${intent.id}/submit`, { token, body: { txHash } });
  assert.equal(submitted.status, 200, JSON.stringify(submitted.body));
  return { txHash, settled: (await sim.call('POST', `/__sim/payment-intents/${intent.id}/settled`)).body };
}
