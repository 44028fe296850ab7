import { describe, expect, it } from 'vitest';
import { paymentAuthorizationText } from './authorization';
import { addChainParameters, chainIdHex, splitRpcUrls, switchWalletChain } from './chainSwitch';
import { dialogFlags, type DialogState } from './dialogRules';
import { isExpiredLocally, isOpenIntent, isPayableIntent, summaryTitle } from './intentRules';
import { PROGRESS } from './payWithWallet';
import { ChainSwitchFailure, walletFailure } from './walletFailure';
import {
  InsufficientFundsError,
  InternalRpcError,
  InvalidParamsRpcError,
  SwitchChainError,
  TransactionExecutionError,
  UserRejectedRequestError,
} from 'viem';

const PAYMENT_FALLBACK = 'Payment could not be completed. Check your wallet, network, and token balance, then try again.';
const NETWORK_TEXT = 'Wallet network error. Switch to the required network and try again.';
import { failureText } from '../shell/errors/failureText';

const NOW = Date.parse('2026-12-14T12:00:00Z');

describe('intent predicates by the local clock', () => {
  it.each([
    // status, expiresAt, submittedTxHash, open, payable
    ['pending', '2026-12-14T12:00:01Z', undefined, true, true],
    ['pending', '2026-12-14T12:00:00Z', undefined, false, false],
    ['pending', undefined, undefined, true, true],
    ['pending', undefined, '0xabc', true, false],
    ['submitted', '2026-12-15T00:00:00Z', '0xabc', true, false],
    ['verifying', undefined, '0xabc', true, false],
    ['verifying', '2026-12-13T00:00:00Z', '0xabc', false, false],
    ['confirmed', undefined, '0xabc', false, false],
    ['expired', undefined, undefined, false, false],
    ['rejected', undefined, undefined, false, false],
  ] as const)('%s expiring %s with hash %s: open %s, payable %s', (status, expiresAt, submittedTxHash, open, payable) => {
    const intent = { status, expiresAt, submittedTxHash };
    expect(isOpenIntent(intent, NOW)).toBe(open);
    expect(isPayableIntent(intent, NOW)).toBe(payable);
  });

  it('reads an unreadable expiry as none', () => {
    expect(isExpiredLocally({ expiresAt: 'soon' }, NOW)).toBe(false);
  });
});

describe('authorization text', () => {
  const intent = {
    id: 'pi_9',
    expectedAmount: '25.10',
    recipientWalletSnapshot: '0xRecipient',
    tokenContractSnapshot: '0xToken',
  };

  it('is ten lines joined by line feeds, with no final line feed', () => {
    const text = paymentAuthorizationText({ ...intent, token: { symbol: 'USDC' }, chainConfig: { chainName: 'Ethereum', chainKey: 'ethereum' } }, '0xAbC');
    expect(text).toBe(
      [
        'Ravelbloom (RVB) payment authorization',
        '',
        'Payment intent: pi_9',
        'Payer wallet: 0xAbC',
        'Expected amount: 25.10 USDC',
        'Network: Ethereum',
        'Recipient: 0xRecipient',
        'Token contract: 0xToken',
        '',
        'I authorize this wallet to pay this Ravelbloom (RVB) payment intent.',
      ].join('\n'),
    );
    expect(text.split('\n')).toHaveLength(10);
  });

  it.each([
    [{ chainName: 'Polygon', chainKey: 'polygon' }, 'Network: Polygon'],
    [{ chainName: '', chainKey: 'polygon' }, 'Network: polygon'],
    [{}, 'Network: unknown'],
    [undefined, 'Network: unknown'],
  ])('names the network from %j', (chainConfig, line) => {
    const lines = paymentAuthorizationText({ ...intent, chainConfig }, '0x1').split('\n');
    expect(lines[5]).toBe(line);
    expect(lines[4]).toBe('Expected amount: 25.10 USDT');
  });
});

describe('chain switching', () => {
  it.each([
    [56, '0x38'],
    [1, '0x1'],
    [137, '0x89'],
    [42161, '0xa4b1'],
    [43114, '0xa86a'],
  ])('chain %i is %s', (id, hex) => {
    expect(chainIdHex(id)).toBe(hex);
  });

  it.each([
    ['https://a,https://b', ['https://a', 'https://b']],
    ['https://a,\nhttps://b', ['https://a', 'https://b']],
    [' https://a ;; https://b \n\n,https://c ', ['https://a', 'https://b', 'https://c']],
    ['\n,;', []],
    ['', []],
  ])('splits %j into endpoints', (text, urls) => {
    expect(splitRpcUrls(text)).toEqual(urls);
  });

  it('adds a chain from the intent, preferring the RPC snapshot', () => {
    const chainConfig = {
      chainName: 'BNB Smart Chain',
      nativeCurrencyName: 'BNB',
      nativeCurrencySymbol: 'BNB',
      nativeCurrencyDecimals: 18,
      rpcUrl: 'https://config',
      blockExplorerUrl: 'https://bscscan.com',
    };
    expect(addChainParameters({ chainConfig, rpcUrlSnapshot: 'https://one,\nhttps://two' }, 56)).toEqual({
      chainId: '0x38',
      chainName: 'BNB Smart Chain',
      nativeCurrency: { name: 'BNB', symbol: 'BNB', decimals: 18 },
      rpcUrls: ['https://one', 'https://two'],
      blockExplorerUrls: ['https://bscscan.com'],
    });
    expect(addChainParameters({ chainConfig, rpcUrlSnapshot: '' }, 56).rpcUrls).toEqual(['https://config']);
  });

  it('falls back to generic names and leaves the explorer out when the intent has none', () => {
    expect(addChainParameters({ chainConfig: { chainId: 31337 } }, 31337)).toEqual({
      chainId: '0x7a69',
      chainName: 'EVM 31337',
      nativeCurrency: { name: 'ETH', symbol: 'ETH', decimals: 18 },
      rpcUrls: [],
    });
  });

  it('finds the unknown-chain code inside wrapped errors and stops when adding fails', async () => {
    const calls: string[] = [];
    const request = async ({ method }: { method: string }) => {
      calls.push(method);
      if (method === 'wallet_switchEthereumChain') throw new Error('wrapped', { cause: { data: { originalError: { code: 4902 } } } });
      throw Object.assign(new Error('Add refused'), { code: 4001 });
    };
    const kitSwitchChain = async () => calls.push('kit');
    await expect(switchWalletChain({ request, kitSwitchChain }, { chainConfig: {} }, 56)).rejects.toThrow('Add refused');
    expect(calls).toEqual(['wallet_switchEthereumChain', 'wallet_addEthereumChain']);
  });
});

describe('pay button of the dialog', () => {
  const base: DialogState = {
    status: 'pending',
    submittedTxHash: undefined,
    frozen: false,
    hasTargetChain: true,
    kitSwitching: false,
    waitingForWallet: false,
    progress: null,
    walletConnected: true,
  };

  // First match wins: each row also holds the conditions of the rows below it where it can.
  it.each<[string, Partial<DialogState>, string, boolean]>([
    ['frozen beats everything', { frozen: true, status: 'confirmed' }, 'Account Frozen', false],
    ['confirmed', { status: 'confirmed', submittedTxHash: '0x1' }, 'Confirmed', false],
    ['expired', { status: 'expired' }, 'Expired', false],
    ['rejected', { status: 'rejected', submittedTxHash: '0x1' }, 'Rejected', false],
    ['submitted', { status: 'submitted', submittedTxHash: '0x1' }, 'Waiting for Confirmation', false],
    ['verifying', { status: 'verifying' }, 'Waiting for Confirmation', false],
    ['pending with a reported hash', { submittedTxHash: '0x1' }, 'Waiting for Confirmation', false],
    ['unknown status', { status: 'on_hold' }, 'Waiting for Confirmation', false],
    ['final progress shown', { progress: PROGRESS.submitted }, 'Waiting for Confirmation', false],
    ['a step in progress', { progress: PROGRESS.authorizing }, 'Processing...', false],
    ['the kit switching', { kitSwitching: true }, 'Processing...', false],
    ['waiting for the wallet', { waitingForWallet: true }, 'Processing...', false],
    ['connected', {}, 'Pay Now', true],
    ['not connected', { walletConnected: false }, 'Connect Wallet', true],
    ['connected, no target chain', { hasTargetChain: false }, 'Pay Now', false],
  ])('%s: %s', (_name, change, label, enabled) => {
    const flags = dialogFlags({ ...base, ...change });
    expect(flags.label).toBe(label);
    expect(flags.payEnabled).toBe(enabled);
  });

  it('counts as busy only while a step other than the final one is shown', () => {
    expect(dialogFlags({ ...base, progress: PROGRESS.switching }).busy).toBe(true);
    expect(dialogFlags({ ...base, progress: PROGRESS.submitted }).busy).toBe(false);
    expect(dialogFlags({ ...base, progress: PROGRESS.submitted }).submitted).toBe(true);
  });
});

describe('summary titles and wallet failures', () => {
  it.each([
    [{ targetType: 'package', packageChangeKind: 'upgrade' }, 'Package Upgrade Payment'],
    [{ targetType: 'package', packageChangeKind: 'downgrade' }, 'Package Payment'],
    [{ targetType: 'package' }, 'Package Payment'],
    [{ targetType: 'withdrawal_fee', packageChangeKind: 'upgrade' }, 'Withdrawal Fee'],
    [{ targetType: 'boost' }, 'Boost Payment'],
    [{}, 'Boost Payment'],
  ])('%j is titled %s', (intent, title) => {
    expect(summaryTitle(intent)).toBe(title);
  });

  it.each([
    ['a bare EIP-1193 refusal', { code: 4001, message: 'Request rejected' }, 'Payment was cancelled. No funds were sent.'],
    ['a refusal wrapped by the client', new Error('Signing failed', { cause: { code: 4001 } }), 'Payment was cancelled. No funds were sent.'],
    ['a bare wallet error with a message', { code: -32000, message: 'insufficient funds for gas' }, 'Your wallet does not have enough balance to complete this payment.'],
    ['a bare wallet error with no message', { code: -32603 }, 'Something went wrong.'],
    // The wallet library's own errors never show their wording (details, version).
    ['a library error', new InternalRpcError(new Error('boom')), PAYMENT_FALLBACK],
    ['a library refusal', new UserRejectedRequestError(new Error('no')), 'Payment was cancelled. No funds were sent.'],
    ['a library error over a balance failure', new TransactionExecutionError(
      new InsufficientFundsError(), { account: undefined, chain: undefined } as never), 'Your wallet does not have enough balance to complete this payment.'],
    ['a failed switch in the library', new ChainSwitchFailure(new SwitchChainError(new Error('no'))), NETWORK_TEXT],
    ['a failed add in the library', new ChainSwitchFailure(new InvalidParamsRpcError(new Error('Invalid chain parameters'))), NETWORK_TEXT],
    ['a refused switch', new ChainSwitchFailure({ code: 4001, message: 'User denied' }), 'Payment was cancelled. No funds were sent.'],
    ['a wallet’s own switch failure', new ChainSwitchFailure({ code: -32603, message: 'Chain switch failed' }), 'Chain switch failed'],
  ])('%s reads as its text', (_name, failure, text) => {
    expect(failureText(walletFailure(failure))).toBe(text);
  });
});
