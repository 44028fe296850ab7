// A scripted EIP-1193 wallet behind wagmi's own injected connector, for component
// tests of anything that pays. Every request is recorded; unknown methods fail
// loudly. Wrap the tree in <TestWallet wallet={...}> inside the query provider.
import type { ReactNode } from 'react';
import { bsc, mainnet } from 'viem/chains';
import { createConfig, custom, injected, type Config } from 'wagmi';
import { connect } from 'wagmi/actions';
import { WalletKitContext } from '../payments/WalletKitContext';

export const FAKE_WALLET_ADDRESS = '0x70997970C51812dc3A010C7d01b50e0d17dc79C8';

export interface WalletRequest {
  method: string;
  params?: unknown;
}

type Answer = (params: unknown, wallet: FakeWallet) => unknown;

export interface FakeWalletOptions {
  chainId?: number;
  /** Answers for methods beyond the defaults, or replacing them; throw to fail. */
  answers?: Record<string, Answer>;
}

export class WalletRpcError extends Error {
  constructor(
    readonly code: number,
    message: string,
  ) {
    super(message);
  }
}

export class FakeWallet {
  chainId: number;
  readonly requests: WalletRequest[] = [];
  private readonly listeners = new Map<string, Set<(value: unknown) => void>>();
  private readonly answers: Record<string, Answer>;

  constructor(options: FakeWalletOptions = {}) {
    this.chainId = options.chainId ?? 56;
    this.answers = {
      eth_accounts: () => [FAKE_WALLET_ADDRESS],
      eth_requestAccounts: () => [FAKE_WALLET_ADDRESS],
      eth_chainId: () => `0x${this.chainId.toString(16)}`,
      wallet_requestPermissions: () => [{ parentCapability: 'eth_accounts' }],
      wallet_getPermissions: () => [{ parentCapability: 'eth_accounts' }],
      wallet_revokePermissions: () => null,
      wallet_switchEthereumChain: (params) => this.switchTo(Number.parseInt((params as [{ chainId: string }])[0].chainId, 16)),
      personal_sign: () => `0x${'5'.repeat(130)}`,
      eth_sendTransaction: () => `0x${'ab'.repeat(32)}`,
      ...options.answers,
    };
  }

  /** Moves the wallet to a chain and tells the page, as a real wallet does. */
  switchTo(chainId: number): null {
    this.chainId = chainId;
    this.emit('chainChanged', `0x${chainId.toString(16)}`);
    return null;
  }

  methods(): string[] {
    return this.requests.map((request) => request.method);
  }

  readonly provider = {
    request: async ({ method, params }: WalletRequest): Promise<unknown> => {
      this.requests.push({ method, params });
      const answer = this.answers[method];
      if (!answer) throw new WalletRpcError(4200, `The fake wallet does not support ${method}.`);
      return answer(params, this);
    },
    on: (event: string, listener: (value: unknown) => void) => {
      const set = this.listeners.get(event) ?? new Set();
      set.add(listener);
      this.listeners.set(event, set);
    },
    removeListener: (event: string, listener: (value: unknown) => void) => {
      this.listeners.get(event)?.delete(listener);
    },
  };

  private emit(event: string, value: unknown) {
    for (const listener of this.listeners.get(event) ?? []) listener(value);
  }
}

/** A wagmi configuration whose only wallet is `wallet`, announced like an extension. */
export function createFakeWalletConfig(wallet: FakeWallet): Config {
  return createConfig({
    chains: [bsc, mainnet],
    multiInjectedProviderDiscovery: false,
    storage: null,
    connectors: [injected({ target: () => ({ id: 'fakeWallet', name: 'Fake Wallet', provider: wallet.provider as never }) })],
    transports: { [bsc.id]: custom(wallet.provider), [mainnet.id]: custom(wallet.provider) },
  });
}

/** Connects the configuration to its fake wallet before the tree renders. */
export async function connectFakeWallet(config: Config): Promise<void> {
  await connect(config, { connector: config.connectors[0] });
}

export function TestWallet({ config, children }: { config: Config; children?: ReactNode }) {
  return (
    <WalletKitContext config={config} create={false}>
      {children}
    </WalletKitContext>
  );
}
