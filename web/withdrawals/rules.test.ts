import { describe, expect, it } from 'vitest';
import {
  feePaymentMethod,
  initialNetworkKey,
  isSavedNetworkSelected,
  isSourceButtonDisabled,
  missingProfileText,
  offeredNetworks,
  readPaymentMethods,
  readiness,
  requestedNetworkName,
  walletNetworkName,
  withdrawalDescription,
  withdrawalTitle,
  type Readiness,
  type SourceButtonState,
} from './rules';

const SERVICE_NETWORKS = [
  { chainId: 137, chainKey: 'polygon', chainName: 'Polygon' },
  { chainId: 1, chainKey: 'ethereum', chainName: 'Ethereum Mainnet' },
  { chainId: 56, chainKey: 'bsc', chainName: 'BNB Chain' },
  { chainId: 42161, chainKey: 'arbitrum', chainName: 'Arbitrum One' },
];

describe('offered networks', () => {
  it('keep chains 56 and 1 only, BNB first, with their fixed labels and the key as value', () => {
    expect(offeredNetworks(SERVICE_NETWORKS).map((n) => [n.chainKey, n.label, n.chainName])).toEqual([
      ['bsc', 'BNB Smart Chain', 'BNB Chain'],
      ['ethereum', 'Ethereum', 'Ethereum Mainnet'],
    ]);
  });

  it.each([
    ['nothing from the service', undefined, []],
    ['only other chains', [{ chainId: 137, chainKey: 'polygon' }], []],
    ['an entry without a key', [{ chainId: 56, chainName: 'BNB' }], []],
    ['a second chain-1 entry keeps the service order', [{ chainId: 1, chainKey: 'eth-a' }, { chainId: 56, chainKey: 'bsc' }, { chainId: 1, chainKey: 'eth-b' }], ['bsc', 'eth-a', 'eth-b']],
  ])('%s', (_name, networks, keys) => {
    expect(offeredNetworks(networks).map((n) => n.chainKey)).toEqual(keys);
  });
});

describe('network choice and naming', () => {
  const offered = offeredNetworks(SERVICE_NETWORKS);

  it.each([
    ['the saved key, compared in lower case', ' Ethereum', 'ethereum'],
    ['the first offered when the saved one is not offered', 'polygon', 'bsc'],
    ['the first offered when none is saved', undefined, 'bsc'],
  ])('initial selection: %s', (_name, saved, expected) => {
    expect(initialNetworkKey(offered, saved?.trim())).toBe(expected);
  });

  it('selects nothing when nothing is offered', () => {
    expect(initialNetworkKey([], 'bsc')).toBe('');
  });

  it.each([
    ['the service name first', { walletChainName: 'BNB Smart Chain (BEP20)', walletChainKey: 'bsc' }, 'BNB Smart Chain (BEP20)'],
    ['the offered name by key, case and blanks ignored', { walletChainKey: ' ETHEREUM ' }, 'Ethereum Mainnet'],
    ['the key itself when not offered', { walletChainKey: 'polygon' }, 'polygon'],
    ['"Not selected" without a key', {}, 'Not selected'],
  ])('saved network name: %s', (_name, wallet, expected) => {
    expect(walletNetworkName(wallet, offered)).toBe(expected);
  });

  it.each([
    ['bsc', 'BNB Chain'],
    ['tron', 'tron'],
    [undefined, 'Not selected'],
    ['', 'Not selected'],
  ])('requested network %s is named %s', (key, expected) => {
    expect(requestedNetworkName(key, offered)).toBe(expected);
  });

  it.each([
    ['bsc', 'BSC ', true],
    ['bsc', 'ethereum', false],
    [undefined, 'bsc', false],
    ['', '', false],
  ])('saved %s with %s selected: already selected %s', (saved, selected, expected) => {
    expect(isSavedNetworkSelected(saved, selected)).toBe(expected);
  });
});

describe('fee payment method', () => {
  const method = (id: string, symbol: string, chainKey: string, chainId: number) => ({ token: { id, symbol }, chain: { chainKey, chainId, chainName: chainKey } });
  const usdtEth = method('usdt-eth', 'USDT', 'ethereum', 1);
  const usdcEth = method('usdc-eth', 'USDC', 'ethereum', 1);
  const usdtBsc = method('usdt-bsc', 'usdt', 'bsc', 56);
  const usdtPolygon = method('usdt-pol', 'USDT', 'polygon', 137);
  const busdBsc = method('busd-bsc', 'BUSD', 'bsc', 56);

  it.each([
    ['USDT on the payout chain', [usdcEth, usdtBsc, usdtEth], 'Ethereum', 'usdt-eth'],
    ['any token on the payout chain', [usdtBsc, usdcEth], 'ethereum', 'usdc-eth'],
    ['USDT on chain 56 when the payout chain has none', [usdtPolygon, usdtBsc], 'ethereum', 'usdt-bsc'],
    ['USDT on chain 56 when no payout chain is saved', [usdcEth, usdtPolygon, usdtBsc], undefined, 'usdt-bsc'],
    ['any USDT', [busdBsc, usdtPolygon], undefined, 'usdt-pol'],
    ['the first method', [busdBsc, usdcEth], undefined, 'busd-bsc'],
    ['none from an empty list', [], 'bsc', undefined],
  ])('%s', (_name, methods, walletChainKey, expected) => {
    expect(feePaymentMethod(methods, walletChainKey)?.token.id).toBe(expected);
  });

  it('reads the service list bare or wrapped, and refuses a broken one', () => {
    const raw = [{ id: 'm', token: { id: 't', symbol: 'USDT', decimals: 18 }, chain: { chainKey: 'bsc', chainId: 56, chainName: 'BNB Smart Chain' } }];
    const expected = [{ token: { id: 't', symbol: 'USDT' }, chain: { chainKey: 'bsc', chainId: 56, chainName: 'BNB Smart Chain' } }];
    expect(readPaymentMethods(raw)).toEqual(expected);
    expect(readPaymentMethods({ items: raw })).toEqual(expected);
    expect(readPaymentMethods(null)).toEqual([]);
    expect(() => readPaymentMethods({ items: 'x' })).toThrow(/payment methods/);
  });
});

describe('preconditions', () => {
  const ALL_READY = { twoFactorRequired: false, profileComplete: true, withdrawalFeeUsdt: '0', hasWithdrawalWallet: true, hasWithdrawalNetwork: true };

  it.each([
    ['everything in place', ALL_READY, undefined, '', { feeDue: false, twoFactorReady: true, addressReady: true, networkReady: true, profileReady: true }],
    ['two-factor with 5 digits', { ...ALL_READY, twoFactorRequired: true }, 'bsc', ' 12345 ', { twoFactorReady: false }],
    ['two-factor with 6 digits', { ...ALL_READY, twoFactorRequired: true }, 'bsc', '123456', { twoFactorReady: true }],
    ['network flag absent, saved key set', { ...ALL_READY, hasWithdrawalNetwork: undefined }, 'bsc', '', { networkReady: true }],
    ['network flag absent, no saved key', { ...ALL_READY, hasWithdrawalNetwork: undefined }, undefined, '', { networkReady: false }],
    ['network flag false wins over a saved key', { ...ALL_READY, hasWithdrawalNetwork: false }, 'bsc', '', { networkReady: false }],
    ['a fee above 0', { ...ALL_READY, withdrawalFeeUsdt: '0.50' }, 'bsc', '', { feeDue: true }],
    ['an unreadable fee', { ...ALL_READY, withdrawalFeeUsdt: 'n/a' }, 'bsc', '', { feeDue: false }],
    ['incomplete profile', { ...ALL_READY, profileComplete: false }, 'bsc', '', { profileReady: false }],
    ['eligibility unknown', undefined, undefined, '', { feeDue: false, twoFactorReady: true, addressReady: false, networkReady: false, profileReady: true }],
  ])('%s', (_name, eligibility, walletChainKey, code, expected) => {
    expect(readiness(eligibility, walletChainKey, code)).toMatchObject(expected);
  });

  const ready: Readiness = { feeDue: false, twoFactorReady: true, addressReady: true, networkReady: true, profileReady: true };
  const free: SourceButtonState = { kind: 'free', eligible: true, frozen: false, creating: false, hasFeeToken: false };
  const pkg: SourceButtonState = { ...free, kind: 'package' };

  it.each<[string, Partial<Readiness>, SourceButtonState, boolean]>([
    ['package, all ready', {}, pkg, false],
    ['free, all ready', {}, free, false],
    ['package, profile incomplete', { profileReady: false }, pkg, true],
    ['free, profile incomplete', { profileReady: false }, free, false],
    ['frozen', {}, { ...free, frozen: true }, true],
    ['a request in flight', {}, { ...free, creating: true }, true],
    ['source not eligible', {}, { ...pkg, eligible: false }, true],
    ['no address', { addressReady: false }, free, true],
    ['no network', { networkReady: false }, free, true],
    ['two-factor not ready', { twoFactorReady: false }, free, true],
    ['fee due without a fee token', { feeDue: true }, free, true],
    ['fee due with a fee token', { feeDue: true }, { ...free, hasFeeToken: true }, false],
  ])('%s: disabled %s', (_name, change, state, expected) => {
    expect(isSourceButtonDisabled({ ...ready, ...change }, state)).toBe(expected);
  });
});

describe('texts', () => {
  it.each([
    [['firstName', 'dateOfBirth'], 'first name, date of birth'],
    [['lastName', 'nickname', 'somethingElse'], 'last name, nickname, nickname'],
    [[], 'profile information'],
    [undefined, 'profile information'],
  ])('missing profile fields %j', (fields, named) => {
    expect(missingProfileText(fields)).toBe(`Add your first name, last name, nickname, and date of birth before withdrawing. Missing: ${named}.`);
  });

  it.each([
    ['premium_package', 'Package Withdrawal'],
    ['package_downgrade_refund', 'Package Downgrade Refund'],
    ['free_mode_reward', 'Free Reward Withdrawal'],
    ['admin_adjustment', 'Admin Adjustment'],
    ['referral_bonus', 'Referral Bonus'],
    [undefined, 'Pending'],
  ])('withdrawal %s is titled %s', (sourceType, title) => {
    expect(withdrawalTitle(sourceType)).toBe(title);
  });

  it.each([
    [{ walletChainNameSnapshot: 'BNB Smart Chain', walletChainKeySnapshot: 'bsc' }, ' · BNB Smart Chain'],
    [{ walletChainKeySnapshot: 'bsc' }, ' · bsc'],
    [{}, ' · Network not selected'],
  ])('withdrawal network %j', (snapshot, suffix) => {
    expect(withdrawalDescription({ requestedAt: undefined, ...snapshot })).toBe(`—${suffix}`);
  });
});
