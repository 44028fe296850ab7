// The injected test wallet and the stand-in's chain check, end to end without the payment
// dialog: the page finds the wallet through EIP-6963, connects, adds and switches chain, signs
// the authorization, transfers the test token and reports the hash; the stand-in confirms it from
// the chain. Refusals keep their 4001 code and send nothing; the browser stays offline.
import { createPublicClient, encodeFunctionData, http, parseAbi, parseUnits, type Hex } from 'viem';
import { describe, expect, test } from 'vitest';
import { signInByApi, useE2e } from './harness';
import { installTestWallet, TEST_WALLET_INFO } from './testWallet';

const env = useE2e({ chains: true });
const TRANSFER = parseAbi(['function transfer(address to, uint256 value) returns (bool)']);

function authorizationText(intent: any, payer: string): string {
  return [
    'Ravelbloom (RVB) payment authorization',
    '',
    `Payment intent: ${intent.id}`,
    `Payer wallet: ${payer}`,
    `Expected amount: ${intent.expectedAmount} ${intent.token?.symbol || 'USDT'}`,
    `Network: ${intent.chainConfig?.chainName || intent.chainConfig?.chainKey || 'unknown'}`,
    `Recipient: ${intent.recipientWalletSnapshot}`,
    `Token contract: ${intent.tokenContractSnapshot}`,
    '',
    'I authorize this wallet to pay this Ravelbloom (RVB) payment intent.',
  ].join('\n');
}

async function signedInPage(accountIndex: number) {
  const { context, page } = await env.newPage();
  const wallet = await installTestWallet(context, {
    account: env.chains.accounts[accountIndex],
    chains: env.chains.chains,
    initialChainId: 1,
    knownChainIds: [1],
  });
  await page.goto(env.sim.page('/login'));
  await signInByApi(page);
  return { page, wallet };
}

/** Runs one provider request in the page; a failure comes back as its code and message. */
type PageAnswer = { result?: any; error?: { code: number; message: string } };
const inPage = (page: import('playwright-core').Page, method: string, params?: unknown) =>
  page.evaluate(
    async ([m, p]) => {
      try {
        return { result: await (window as any).ethereum.request({ method: m, params: p }) };
      } catch (error: any) {
        return { error: { code: error.code, message: error.message } };
      }
    },
    [method, params] as const,
  ) as Promise<PageAnswer>;

/** Calls the stand-in's API from the page with the page's own session. */
const api = (page: import('playwright-core').Page, path: string, body: unknown) =>
  page.evaluate(
    async ([p, b]) => {
      const response = await fetch(`/api${p}`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${sessionStorage.getItem('ravelbloom_web_access_token')}` },
        body: JSON.stringify(b),
      });
      return { status: response.status, body: await response.json() };
    },
    [path, body] as const,
  );

describe('injected test wallet on the local chains', () => {
  test('is announced, connects, adds the chain, signs and pays; the stand-in confirms from the chain', async () => {
    const { page, wallet } = await signedInPage(0);
    const announced = await page.evaluate(async () => {
      const found: any[] = [];
      window.addEventListener('eip6963:announceProvider', (e: any) => found.push(e.detail));
      window.dispatchEvent(new Event('eip6963:requestProvider'));
      await new Promise((done) => setTimeout(done, 0));
      return { infos: found.map((d) => d.info), sameAsInjected: found.some((d) => d.provider === (window as any).ethereum) };
    });
    expect(announced.infos).toContainEqual(TEST_WALLET_INFO);
    expect(announced.sameAsInjected).toBe(true);

    const intent = await env.sim.createPaymentIntent({ chainKey: 'bsc', expectedAmount: '12.5' });
    expect(intent.chainConfig.chainId).toBe(56);

    expect((await inPage(page, 'eth_accounts')).result).toEqual([]);
    const [address] = (await inPage(page, 'eth_requestAccounts')).result;
    expect(address).toBe(wallet.address);
    const permissions = (await inPage(page, 'wallet_getPermissions')).result;
    expect(permissions[0].caveats[0].value).toEqual([wallet.address]);

    // Chain 56 is unknown to the wallet: 4902, then add (which switches and says so).
    expect((await inPage(page, 'wallet_switchEthereumChain', [{ chainId: '0x38' }])).error?.code).toBe(4902);
    await page.evaluate(() => {
      (window as any).__chainChanges = [];
      (window as any).ethereum.on('chainChanged', (id: string) => (window as any).__chainChanges.push(id));
    });
    const add = await inPage(page, 'wallet_addEthereumChain', [
      { chainId: '0x38', chainName: intent.chainConfig.chainName, nativeCurrency: { name: 'BNB', symbol: 'BNB', decimals: 18 }, rpcUrls: [intent.rpcUrlSnapshot] },
    ]);
    expect(add.error).toBeUndefined();
    await page.waitForFunction(() => (window as any).__chainChanges.includes('0x38'));
    expect((await inPage(page, 'eth_chainId')).result).toBe('0x38');
    expect(wallet.addedChains[0].rpcUrls).toEqual([intent.rpcUrlSnapshot]);

    const text = authorizationText(intent, address);
    const messageHex = `0x${Buffer.from(text, 'utf8').toString('hex')}`;
    const signature = (await inPage(page, 'personal_sign', [messageHex, address])).result;
    const authorized = await api(page, `/purchase/${intent.id}/authorize-wallet`, { senderWalletAddress: address, walletSignature: signature });
    expect(authorized.status).toBe(200);

    const data = encodeFunctionData({ abi: TRANSFER, functionName: 'transfer', args: [intent.recipientWalletSnapshot, parseUnits(intent.expectedAmount, intent.token.decimals)] });
    const sent = await inPage(page, 'eth_sendTransaction', [{ from: address, to: intent.tokenContractSnapshot, data }]);
    expect(sent.error).toBeUndefined();
    // A read forwarded to the node: the receipt of what was just sent.
    const receipt = (await inPage(page, 'eth_getTransactionReceipt', [sent.result])).result;
    expect(receipt.status).toBe('0x1');

    expect((await api(page, `/purchase/${intent.id}/submit`, { txHash: sent.result })).status).toBe(200);
    const settled = await env.sim.settledPaymentIntent(intent.id);
    expect(settled.status).toBe('confirmed');
    expect(settled.submittedTxHash).toBe(sent.result.toLowerCase());
  });

  test('a refusal on demand answers 4001 and nothing reaches the chain', async () => {
    const { page, wallet } = await signedInPage(1);
    const [address] = (await inPage(page, 'eth_requestAccounts')).result;
    const eth = env.chains.chains.find((c) => c.chainId === 1)!;
    const client = createPublicClient({ transport: http(eth.rpcUrl) });
    const nonceBefore = await client.getTransactionCount({ address });

    for (const method of ['wallet_switchEthereumChain', 'personal_sign', 'eth_sendTransaction']) wallet.refuse(method);
    const params: Record<string, unknown> = {
      wallet_switchEthereumChain: [{ chainId: '0x38' }],
      personal_sign: ['0x68656c6c6f', address],
      eth_sendTransaction: [{ from: address, to: eth.tokenAddress, data: encodeFunctionData({ abi: TRANSFER, functionName: 'transfer', args: [eth.recipientWallet, 1n] }) }],
    };
    for (const method of Object.keys(params)) {
      expect((await inPage(page, method, params[method])).error, method).toEqual({ code: 4001, message: 'User rejected the request.' });
    }
    expect(wallet.sentTransactions).toEqual([]);
    expect(await client.getTransactionCount({ address })).toBe(nonceBefore);

    wallet.allow('personal_sign');
    const signed = await inPage(page, 'personal_sign', ['0x68656c6c6f', address]);
    expect(signed.result).toMatch(/^0x[0-9a-f]{130}$/);
    // Another address than the connected one is not this wallet's to sign for.
    expect((await inPage(page, 'personal_sign', ['0x68656c6c6f', env.chains.accounts[0].address])).error?.code).toBe(4100);
  });

  test('the browser is offline: a chain\'s public RPC is answered by its local node, anything else is refused', async () => {
    const { page } = await signedInPage(2);
    const bsc = env.chains.chains.find((c) => c.chainId === 56)!;
    const answers = await page.evaluate(
      async ([publicRpc]) => {
        const rpc = await fetch(publicRpc, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ jsonrpc: '2.0', id: 1, method: 'eth_chainId', params: [] }) });
        const outside = await fetch('https://example.com/').then(
          () => 'reached',
          () => 'refused',
        );
        return { chainId: (await rpc.json()).result as Hex, outside };
      },
      [bsc.publicRpcUrl] as const,
    );
    expect(answers).toEqual({ chainId: '0x38', outside: 'refused' });
    expect(env.blockedRequests).toContain('https://example.com/');
  });
});
