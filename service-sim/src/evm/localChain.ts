// Local EVM test chains: one Hardhat node per chain id (spawned through Hardhat's own entry
// point so a kill reaches the node itself), each with the test USDT deployed and the test
// accounts funded. Everything the rest of the stand-in needs is in the returned description.
import { spawn, type ChildProcess } from 'node:child_process';
import { createServer } from 'node:net';
import { createRequire } from 'node:module';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createPublicClient, createWalletClient, defineChain, getAddress, http, parseUnits, type Address, type Hex } from 'viem';
import { mnemonicToAccount } from 'viem/accounts';
import { loadTestToken, TOKEN_DECIMALS } from './token.js';

const HARDHAT_CONFIG = resolve(dirname(fileURLToPath(import.meta.url)), '../../../contracts/hardhat.config.cjs');
// Hardhat's well-known development mnemonic; its keys hold nothing anywhere but here.
const TEST_MNEMONIC = 'test test test test test test test test test test test junk';
const TEST_ACCOUNT_COUNT = 10;
/** Test USDT each funded account holds on each chain. */
export const FUNDED_USDT = '1000000';

export interface TestAccount { address: Address; privateKey: Hex }

export interface LocalChain {
  chainId: number;
  rpcUrl: string;
  tokenAddress: Address;
  tokenDecimals: number;
  deployer: Address;
}

export interface LocalChains {
  chains: LocalChain[];
  /** Accounts with native coin and test USDT on every chain (the deployers excluded). */
  accounts: TestAccount[];
  stop(): Promise<void>;
}

export function testAccounts(): TestAccount[] {
  return Array.from({ length: TEST_ACCOUNT_COUNT }, (_, addressIndex) => {
    const account = mnemonicToAccount(TEST_MNEMONIC, { addressIndex });
    const privateKey = `0x${Buffer.from(account.getHdKey().privateKey!).toString('hex')}` as Hex;
    return { address: account.address, privateKey };
  });
}

function freePort(): Promise<number> {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address() as { port: number };
      server.close(() => done(port));
    });
  });
}

function hardhatEntry(): string {
  const require = createRequire(import.meta.url);
  return resolve(dirname(require.resolve('hardhat/package.json')), 'internal/cli/bootstrap.js');
}

interface RunningNode { child: ChildProcess; rpcUrl: string; output: () => string }

async function spawnNode(chainId: number): Promise<RunningNode> {
  const port = await freePort();
  const child = spawn(process.execPath, [hardhatEntry(), 'node', '--config', HARDHAT_CONFIG, '--hostname', '127.0.0.1', '--port', String(port)], {
    cwd: dirname(HARDHAT_CONFIG),
    env: { ...process.env, RVB_CHAIN_ID: String(chainId), HARDHAT_DISABLE_TELEMETRY_PROMPT: 'true', CI: process.env.CI ?? 'true' },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  // The node must not outlive the stand-in, however the stand-in ends (short of SIGKILL).
  const killOnExit = () => child.kill('SIGKILL');
  process.once('exit', killOnExit);
  child.once('exit', () => process.off('exit', killOnExit));
  let log = '';
  const keep = (chunk: Buffer) => {
    // Only the start-up lines matter for an error message; the node logs every call after that.
    if (log.length < 20_000) log += chunk.toString();
  };
  child.stdout!.on('data', keep);
  child.stderr!.on('data', keep);
  return { child, rpcUrl: `http://127.0.0.1:${port}`, output: () => log };
}

async function answeredChainId(rpcUrl: string): Promise<number | null> {
  try {
    const response = await fetch(rpcUrl, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ jsonrpc: '2.0', id: 1, method: 'eth_chainId', params: [] }),
    });
    const body = (await response.json()) as { result?: string };
    return body.result ? Number.parseInt(body.result, 16) : null;
  } catch {
    return null;
  }
}

async function waitUntilAnswering(node: RunningNode, chainId: number, timeoutMs = 150_000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    if (node.child.exitCode !== null) throw new Error(`the local chain ${chainId} exited:\n${node.output()}`);
    const answered = await answeredChainId(node.rpcUrl);
    if (answered === chainId) return;
    if (answered !== null) throw new Error(`the node at ${node.rpcUrl} answered chain id ${answered}, not ${chainId}`);
    await new Promise((done) => setTimeout(done, 150));
  }
  throw new Error(`the local chain ${chainId} did not answer within ${timeoutMs} ms:\n${node.output()}`);
}

function stopNode(node: RunningNode): Promise<void> {
  const { child } = node;
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((done) => {
    const timer = setTimeout(() => child.kill('SIGKILL'), 3000);
    child.once('exit', () => {
      clearTimeout(timer);
      done();
    });
    child.kill('SIGTERM');
  });
}

export function localViemChain(chainId: number, rpcUrl: string) {
  return defineChain({
    id: chainId,
    name: `Local ${chainId}`,
    nativeCurrency: { name: 'Ether', symbol: 'ETH', decimals: 18 },
    rpcUrls: { default: { http: [rpcUrl] } },
  });
}

async function deployToken(chainId: number, rpcUrl: string, deployer: TestAccount, holders: Address[]): Promise<Address> {
  const chain = localViemChain(chainId, rpcUrl);
  const { abi, bytecode } = loadTestToken();
  const wallet = createWalletClient({ chain, transport: http(rpcUrl) });
  const client = createPublicClient({ chain, transport: http(rpcUrl) });
  const { privateKeyToAccount } = await import('viem/accounts');
  const hash = await wallet.deployContract({
    abi,
    bytecode,
    account: privateKeyToAccount(deployer.privateKey),
    args: [holders, parseUnits(FUNDED_USDT, TOKEN_DECIMALS)],
  });
  const receipt = await client.waitForTransactionReceipt({ hash, pollingInterval: 50 });
  if (receipt.status !== 'success' || !receipt.contractAddress) throw new Error(`test USDT deployment failed on chain ${chainId}`);
  return getAddress(receipt.contractAddress);
}

/**
 * Starts one node per chain id and deploys the test USDT on each. Each chain gets its own
 * deployer account, so the token's address differs between chains (same deployer and nonce
 * would give the same address and hide a wrong-token payment).
 */
export async function startLocalChains(chainIds: number[] = [56, 1]): Promise<LocalChains> {
  const all = testAccounts();
  const deployers = chainIds.map((_, i) => all[all.length - 1 - i]);
  const funded = all.slice(0, all.length - chainIds.length);
  const nodes = await Promise.all(chainIds.map((id) => spawnNode(id)));
  const stop = async () => {
    await Promise.all(nodes.map(stopNode));
  };
  try {
    await Promise.all(nodes.map((node, i) => waitUntilAnswering(node, chainIds[i])));
    const chains = await Promise.all(
      nodes.map(async (node, i): Promise<LocalChain> => ({
        chainId: chainIds[i],
        rpcUrl: node.rpcUrl,
        tokenAddress: await deployToken(chainIds[i], node.rpcUrl, deployers[i], funded.map((a) => a.address)),
        tokenDecimals: TOKEN_DECIMALS,
        deployer: deployers[i].address,
      })),
    );
    return { chains, accounts: funded, stop };
  } catch (error) {
    await stop();
    throw error;
  }
}

// `node dist/src/evm/localChain.js` starts the chains by hand and prints what they are.
if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const started = Date.now();
  const running = await startLocalChains();
  console.log(JSON.stringify({ ms: Date.now() - started, chains: running.chains, firstAccount: running.accounts[0].address }, null, 2));
  const stop = () => void running.stop().then(() => process.exit(0));
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}
