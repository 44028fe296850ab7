// An injected EIP-1193 test wallet for browser tests, paying from a known key on the local chains.
//
// How to use it (in a file that runs `useE2e({ chains: true })`):
//
//   const { context, page } = await env.newPage();
//   const wallet = await installTestWallet(context, {
//     account: env.chains.accounts[0],
//     chains: env.chains.chains,   // the nodes the wallet can reach
//     initialChainId: 1,           // the wallet starts on Ethereum…
//     knownChainIds: [1],          // …and answers 4902 for BNB Smart Chain until it is added
//   });
//   await page.goto(env.sim.page('/'));
//   wallet.refuse('personal_sign');   // the next signature requests are refused with 4001
//   wallet.fail('eth_sendTransaction', { code: -32000, message: 'insufficient funds for gas * price + value' })
//   wallet.calls / wallet.sentTransactions / wallet.chainId   // what the page asked for
//
// The page side (installed before any script of the page runs) is a provider object announced
// through EIP-6963 and set as `window.ethereum`; every request goes to Node through one exposed
// function, which signs and sends with the key. The key never enters the page. Errors travel in an
// envelope ({result} or {error: {code, message}}) since an exposed function loses an error's code.
import type { BrowserContext } from 'playwright-core';
import { createWalletClient, defineChain, http, isAddressEqual, type Address, type Hex } from 'viem';
import { privateKeyToAccount } from 'viem/accounts';

export const TEST_WALLET_INFO = {
  uuid: '6f1c2b9e-3d4a-4c8e-9b7f-2a5d6e8f0c13',
  name: 'Ravelbloom Test Wallet',
  rdns: 'example.ravelbloom.testwallet',
  icon: "data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 32 32'%3E%3Crect width='32' height='32' rx='6' fill='%234f9d69'/%3E%3C/svg%3E",
};

export interface TestWalletChain { chainId: number; rpcUrl: string }

export interface TestWalletOptions {
  account: { address: Address | string; privateKey: Hex | string };
  chains: TestWalletChain[];
  initialChainId: number;
  /** Chains the wallet knows from the start (default: all it can reach); others answer 4902 until added. */
  knownChainIds?: number[];
  /** Connected from the start, as a wallet that already granted the site (default false). */
  connected?: boolean;
  /**
   * What `wallet_sendTransaction` does: "unsupported" answers 4200 as most injected wallets do
   * (default); "sends" treats it as a second transfer prompt that the user approves.
   */
  walletSendTransaction?: 'unsupported' | 'sends';
}

export interface WalletCall { method: string; params: unknown }
export interface WalletError { code: number; message: string; data?: unknown }
type Envelope = { result: unknown; events?: { name: string; data: unknown }[] } | { error: WalletError };

const rejected = (message = 'User rejected the request.'): WalletError => ({ code: 4001, message });
const unauthorized = (): WalletError => ({ code: 4100, message: 'The requested account has not been authorized by the user.' });
const unsupported = (method: string): WalletError => ({ code: 4200, message: `The method "${method}" is not supported by this wallet.` });
const hex = (n: number) => `0x${n.toString(16)}`;

export class TestWallet {
  readonly address: Address;
  readonly calls: WalletCall[] = [];
  readonly sentTransactions: Hex[] = [];
  /** `wallet_addEthereumChain` parameters in the order they came. */
  readonly addedChains: Record<string, unknown>[] = [];
  chainId: number;
  connected: boolean;
  private readonly known: Set<number>;
  private readonly failing = new Map<string, WalletError>();
  private readonly account;

  constructor(private readonly options: TestWalletOptions) {
    this.account = privateKeyToAccount(options.account.privateKey as Hex);
    this.address = this.account.address;
    this.chainId = options.initialChainId;
    this.known = new Set(options.knownChainIds ?? options.chains.map((c) => c.chainId));
    this.connected = options.connected ?? false;
  }

  /** Refuses every later request of `method` with 4001 (as a user pressing Reject) until allowed again. */
  refuse(method: string, message?: string) {
    this.fail(method, rejected(message));
  }

  /** Answers every later request of `method` with `error` (a node's or the wallet's own) until allowed again. */
  fail(method: string, error: WalletError) {
    this.failing.set(method, error);
  }

  allow(method: string) {
    this.failing.delete(method);
  }

  callsOf(method: string): WalletCall[] {
    return this.calls.filter((c) => c.method === method);
  }

  private rpcUrl(chainId = this.chainId): string {
    const chain = this.options.chains.find((c) => c.chainId === chainId);
    if (!chain) throw Object.assign(new Error(`the test wallet has no node for chain ${chainId}`), { code: 4901 });
    return chain.rpcUrl;
  }

  private permissions() {
    return [{ parentCapability: 'eth_accounts', caveats: [{ type: 'restrictReturnedAccounts', value: [this.address] }], date: Date.now(), invoker: 'test' }];
  }

  /** One request from the page; never throws, answers in the envelope. */
  async handle(method: string, params: unknown): Promise<Envelope> {
    this.calls.push({ method, params });
    const failure = this.failing.get(method);
    if (failure) return { error: failure };
    try {
      return await this.answer(method, Array.isArray(params) ? params : params === undefined ? [] : [params]);
    } catch (error) {
      const e = error as { code?: unknown; message?: string; shortMessage?: string };
      return { error: { code: typeof e.code === 'number' ? e.code : -32603, message: e.shortMessage ?? e.message ?? String(error) } };
    }
  }

  private async answer(method: string, params: any[]): Promise<Envelope> {
    const accountsChanged = { name: 'accountsChanged', data: [this.address] };
    switch (method) {
      case 'eth_requestAccounts':
        this.connected = true;
        return { result: [this.address], events: [accountsChanged] };
      case 'eth_accounts':
        return { result: this.connected ? [this.address] : [] };
      case 'wallet_requestPermissions':
        this.connected = true;
        return { result: this.permissions(), events: [accountsChanged] };
      case 'wallet_getPermissions':
        return { result: this.connected ? this.permissions() : [] };
      case 'wallet_revokePermissions':
        this.connected = false;
        return { result: null, events: [{ name: 'accountsChanged', data: [] }] };
      case 'eth_chainId':
        return { result: hex(this.chainId) };
      case 'net_version':
        return { result: String(this.chainId) };
      case 'wallet_switchEthereumChain':
        return this.switchTo(Number.parseInt(String(params[0]?.chainId), 16));
      case 'wallet_addEthereumChain': {
        const chainId = Number.parseInt(String(params[0]?.chainId), 16);
        if (!Number.isInteger(chainId) || !Array.isArray(params[0]?.rpcUrls)) return { error: { code: -32602, message: 'Invalid chain parameters.' } };
        this.addedChains.push(params[0]);
        this.known.add(chainId);
        // Like the common wallets: adding a chain also switches to it.
        return this.switchTo(chainId);
      }
      case 'personal_sign': {
        const [message, address] = params as [Hex | string, string];
        if (!this.connected || !isAddressEqual(address as Address, this.address)) return { error: unauthorized() };
        const raw = typeof message === 'string' && /^0x([0-9a-fA-F]{2})*$/.test(message) ? { raw: message as Hex } : String(message);
        return { result: await this.account.signMessage({ message: raw }) };
      }
      case 'eth_sendTransaction':
        return { result: await this.send(params[0] ?? {}) };
      case 'wallet_sendTransaction':
        if (this.options.walletSendTransaction !== 'sends') return { error: unsupported(method) };
        return { result: await this.send(params[0] ?? {}) };
      default:
        return { result: await this.forward(method, params) };
    }
  }

  private switchTo(chainId: number): Envelope {
    if (!this.known.has(chainId)) return { error: { code: 4902, message: `Unrecognized chain ID "${hex(chainId)}". Try adding the chain using wallet_addEthereumChain first.` } };
    const changed = chainId !== this.chainId;
    this.chainId = chainId;
    return { result: null, events: changed ? [{ name: 'chainChanged', data: hex(chainId) }] : [] };
  }

  private async send(tx: { from?: string; to?: Address; data?: Hex; value?: string; gas?: string }): Promise<Hex> {
    if (!this.connected || (tx.from && !isAddressEqual(tx.from as Address, this.address))) throw Object.assign(new Error(unauthorized().message), { code: 4100 });
    const rpcUrl = this.rpcUrl();
    const chain = defineChain({ id: this.chainId, name: `Local ${this.chainId}`, nativeCurrency: { name: 'Ether', symbol: 'ETH', decimals: 18 }, rpcUrls: { default: { http: [rpcUrl] } } });
    const client = createWalletClient({ account: this.account, chain, transport: http(rpcUrl) });
    const hash = await client.sendTransaction({
      to: tx.to,
      data: tx.data,
      value: tx.value ? BigInt(tx.value) : undefined,
      gas: tx.gas ? BigInt(tx.gas) : undefined,
    });
    this.sentTransactions.push(hash);
    return hash;
  }

  private async forward(method: string, params: unknown[]): Promise<unknown> {
    const response = await fetch(this.rpcUrl(), {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ jsonrpc: '2.0', id: 1, method, params }),
    });
    const body = (await response.json()) as { result?: unknown; error?: WalletError };
    if (body.error) throw Object.assign(new Error(body.error.message), { code: body.error.code });
    return body.result;
  }
}

/** Page side: the provider, its events and the EIP-6963 announcement. Runs in the page. */
function pageProvider(info: typeof TEST_WALLET_INFO) {
  type Listener = (...args: unknown[]) => void;
  const bridge = (window as unknown as { __rvbTestWallet: (m: string, p: unknown) => Promise<any> }).__rvbTestWallet;
  const listeners = new Map<string, Set<Listener>>();
  const emit = (name: string, data: unknown) => listeners.get(name)?.forEach((l) => l(data));
  const provider = {
    isRavelbloomTestWallet: true,
    async request({ method, params }: { method: string; params?: unknown }) {
      const answer = await bridge(method, params);
      if (answer.error) throw Object.assign(new Error(answer.error.message), { code: answer.error.code, data: answer.error.data });
      // Events after the answer, as a wallet that acknowledges first and then notifies.
      if (answer.events?.length) setTimeout(() => answer.events.forEach((e: { name: string; data: unknown }) => emit(e.name, e.data)), 0);
      return answer.result;
    },
    on(name: string, listener: Listener) {
      if (!listeners.has(name)) listeners.set(name, new Set());
      listeners.get(name)!.add(listener);
      return provider;
    },
    removeListener(name: string, listener: Listener) {
      listeners.get(name)?.delete(listener);
      return provider;
    },
  };
  const detail = Object.freeze({ info: Object.freeze({ ...info }), provider });
  const announce = () => window.dispatchEvent(new CustomEvent('eip6963:announceProvider', { detail }));
  window.addEventListener('eip6963:requestProvider', announce);
  (window as unknown as { ethereum: unknown }).ethereum = provider;
  announce();
}

/** Installs the wallet in every page of the context (present and future); returns its Node side. */
export async function installTestWallet(context: BrowserContext, options: TestWalletOptions): Promise<TestWallet> {
  const wallet = new TestWallet(options);
  await context.exposeFunction('__rvbTestWallet', (method: string, params: unknown) => wallet.handle(method, params));
  await context.addInitScript(pageProvider, TEST_WALLET_INFO);
  return wallet;
}
