// A remote test wallet: the wallet side of WalletConnect v2 (the sign client) with a known key,
// paying on the local chains. It pairs from a `wc:` URI, approves eip155 sessions for the chains
// it can reach, and answers personal_sign, eth_sendTransaction and wallet_switchEthereumChain;
// any method can be refused (4001) on demand.
//
// As a process (`node dist/src/remoteWallet.js --relay ws://… --key 0x… --chain 56=http://… --chain 1=http://…`)
// it reads one JSON command a line on stdin — {"cmd":"pair","uri":"wc:…"}, {"cmd":"refuse","method":"…"},
// {"cmd":"allow","method":"…"} — and writes one JSON event a line on stdout: ready, paired,
// session, request, answered, sent, error.
import { createInterface } from 'node:readline';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { SignClient } from '@walletconnect/sign-client';
import { createWalletClient, http, isAddressEqual, type Address, type Hex } from 'viem';
import { privateKeyToAccount } from 'viem/accounts';
import { localViemChain } from './evm/localChain.js';

export interface RemoteWalletOptions {
  relayUrl: string;
  privateKey: Hex;
  /** chain id → RPC URL of a node the wallet sends through. */
  chains: Record<number, string>;
  projectId?: string;
  onEvent?: (event: Record<string, unknown>) => void;
}

const METHODS = ['personal_sign', 'eth_sendTransaction', 'wallet_switchEthereumChain', 'eth_signTypedData_v4', 'eth_accounts', 'eth_chainId', 'eth_requestAccounts'];
const EVENTS = ['chainChanged', 'accountsChanged'];

/** Keeps the sign client's state in memory: a test wallet leaves nothing on disk. */
class MemoryStorage {
  private readonly map = new Map<string, unknown>();
  async getKeys() {
    return [...this.map.keys()];
  }
  async getEntries<T>() {
    return [...this.map.entries()] as [string, T][];
  }
  async getItem<T>(key: string) {
    return this.map.get(key) as T | undefined;
  }
  async setItem<T>(key: string, value: T) {
    this.map.set(key, value);
  }
  async removeItem(key: string) {
    this.map.delete(key);
  }
}

type Client = Awaited<ReturnType<typeof SignClient.init>>;

export class RemoteTestWallet {
  readonly address: Address;
  readonly sentTransactions: Hex[] = [];
  readonly requests: { method: string; chainId: string }[] = [];
  private readonly refused = new Set<string>();
  private readonly account;
  private client!: Client;

  private constructor(private readonly options: RemoteWalletOptions) {
    this.account = privateKeyToAccount(options.privateKey);
    this.address = this.account.address;
  }

  static async start(options: RemoteWalletOptions): Promise<RemoteTestWallet> {
    const wallet = new RemoteTestWallet(options);
    wallet.client = await SignClient.init({
      projectId: options.projectId ?? '3f9c2a7e5b1d4c8a9e6f0b2d7c4a1e58',
      relayUrl: options.relayUrl,
      // The library logs through pino: keep it quiet, stdout carries our events.
      logger: 'silent',
      // Its own core even when a test runs a dApp-side client in the same process.
      customStoragePrefix: 'rvb-remote-test-wallet',
      storage: new MemoryStorage() as never,
      metadata: { name: 'Ravelbloom Remote Test Wallet', description: 'Pays on the local test chains', url: 'https://wallet.ravelbloom.example', icons: [] },
    });
    wallet.listen();
    return wallet;
  }

  private emit(event: Record<string, unknown>) {
    this.options.onEvent?.(event);
  }

  refuse(method: string) {
    this.refused.add(method);
  }

  allow(method: string) {
    this.refused.delete(method);
  }

  async pair(uri: string) {
    await this.client.core.pairing.pair({ uri });
    this.emit({ event: 'paired' });
  }

  sessions() {
    return this.client.session.getAll();
  }

  private listen() {
    this.client.on('session_proposal', ({ id, params }) => void this.approve(id, params).catch((error) => this.emit({ event: 'error', where: 'approve', message: String(error?.message ?? error) })));
    this.client.on('session_request', (request) => void this.answer(request));
  }

  private async approve(id: number, params: any) {
    const asked = new Set<string>();
    for (const ns of [params.requiredNamespaces?.eip155, params.optionalNamespaces?.eip155]) for (const chain of ns?.chains ?? []) asked.add(chain);
    const ours = Object.keys(this.options.chains).map((c) => `eip155:${c}`);
    // A wallet approves the chains it has among those asked (all of its own when none are named).
    const chains = asked.size ? ours.filter((c) => asked.has(c)) : ours;
    if (this.refused.has('session_proposal')) {
      await this.client.reject({ id, reason: { code: 5000, message: 'User rejected.' } });
      this.emit({ event: 'rejected_session' });
      return;
    }
    const { topic, acknowledged } = await this.client.approve({
      id,
      namespaces: { eip155: { chains, methods: METHODS, events: EVENTS, accounts: chains.map((c) => `${c}:${this.address}`) } },
    });
    await acknowledged();
    this.emit({ event: 'session', topic, chains, address: this.address });
  }

  private async answer({ topic, id, params }: { topic: string; id: number; params: { request: { method: string; params: any }; chainId: string } }) {
    const { method } = params.request;
    this.requests.push({ method, chainId: params.chainId });
    this.emit({ event: 'request', method, chainId: params.chainId });
    let response;
    if (this.refused.has(method)) {
      response = { id, jsonrpc: '2.0', error: { code: 4001, message: 'User rejected the request.' } };
    } else {
      try {
        response = { id, jsonrpc: '2.0', result: await this.perform(topic, method, params.request.params ?? [], params.chainId) };
      } catch (error) {
        const e = error as { code?: number; shortMessage?: string; message?: string };
        response = { id, jsonrpc: '2.0', error: { code: typeof e.code === 'number' ? e.code : -32603, message: e.shortMessage ?? e.message ?? String(error) } };
      }
    }
    await this.client.respond({ topic, response: response as never });
    this.emit({ event: 'answered', method, ok: !('error' in response) });
  }

  private async perform(topic: string, method: string, params: any[], chainRef: string): Promise<unknown> {
    const chainId = Number(chainRef.split(':')[1]);
    switch (method) {
      case 'personal_sign': {
        const [message, address] = params as [string, string];
        if (!isAddressEqual(address as Address, this.address)) throw Object.assign(new Error('Unknown account.'), { code: 4100 });
        const raw = /^0x([0-9a-fA-F]{2})*$/.test(message) ? { raw: message as Hex } : message;
        return this.account.signMessage({ message: raw });
      }
      case 'eth_sendTransaction': {
        const tx = params[0] ?? {};
        const rpcUrl = this.options.chains[chainId];
        if (!rpcUrl) throw Object.assign(new Error(`No node for chain ${chainId}.`), { code: 4901 });
        const client = createWalletClient({ account: this.account, chain: localViemChain(chainId, rpcUrl), transport: http(rpcUrl) });
        const hash = await client.sendTransaction({ to: tx.to, data: tx.data, value: tx.value ? BigInt(tx.value) : undefined, gas: tx.gas ? BigInt(tx.gas) : undefined });
        this.sentTransactions.push(hash);
        this.emit({ event: 'sent', hash, chainId });
        return hash;
      }
      case 'wallet_switchEthereumChain': {
        const target = Number.parseInt(String(params[0]?.chainId), 16);
        if (!this.options.chains[target]) throw Object.assign(new Error(`Unrecognized chain ID ${params[0]?.chainId}.`), { code: 4902 });
        await this.client.emit({ topic, event: { name: 'chainChanged', data: target }, chainId: `eip155:${target}` });
        return null;
      }
      case 'eth_accounts':
      case 'eth_requestAccounts':
        return [this.address];
      case 'eth_chainId':
        return `0x${chainId.toString(16)}`;
      default:
        throw Object.assign(new Error(`Method ${method} is not supported.`), { code: 4200 });
    }
  }

  async stop() {
    await this.client.core.relayer.transportClose().catch(() => undefined);
    // The core's heartbeat would keep the process alive.
    this.client.core.heartbeat.stop();
  }
}

function parseCli(argv: string[]): RemoteWalletOptions {
  const options: RemoteWalletOptions = { relayUrl: '', privateKey: '0x' as Hex, chains: {} };
  for (let i = 0; i < argv.length; i++) {
    const value = argv[++i];
    if (argv[i - 1] === '--relay') options.relayUrl = value;
    else if (argv[i - 1] === '--key') options.privateKey = value as Hex;
    else if (argv[i - 1] === '--chain') {
      const [id, url] = value.split('=');
      options.chains[Number(id)] = url;
    } else throw new Error(`unknown option ${argv[i - 1]}`);
  }
  if (!options.relayUrl || options.privateKey.length !== 66 || !Object.keys(options.chains).length) throw new Error('give --relay, --key and at least one --chain');
  return options;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const print = (event: Record<string, unknown>) => process.stdout.write(`${JSON.stringify(event)}\n`);
  const wallet = await RemoteTestWallet.start({ ...parseCli(process.argv.slice(2)), onEvent: print });
  print({ event: 'ready', address: wallet.address });
  for await (const line of createInterface({ input: process.stdin })) {
    try {
      const command = JSON.parse(line);
      if (command.cmd === 'pair') await wallet.pair(command.uri);
      else if (command.cmd === 'refuse') wallet.refuse(command.method);
      else if (command.cmd === 'allow') wallet.allow(command.method);
      else if (command.cmd === 'sessions') print({ event: 'sessions', count: wallet.sessions().length });
      else throw new Error(`unknown command ${command.cmd}`);
    } catch (error) {
      print({ event: 'error', message: error instanceof Error ? error.message : String(error) });
    }
  }
  await wallet.stop();
  process.exit(0);
}
