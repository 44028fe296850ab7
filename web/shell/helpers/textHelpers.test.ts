import { describe, expect, it } from 'vitest';
import { failureText } from '../errors/failureText';
import { statusLabel } from './statusLabel';
import { formatDateTime } from './formatDateTime';

const PAYMENT_FALLBACK =
  'Payment could not be completed. Check your wallet, network, and token balance, then try again.';

describe('failureText', () => {
  it.each([
    ['MetaMask: User rejected the request.', 'Payment was cancelled. No funds were sent.'],
    ['User denied transaction signature', 'Payment was cancelled. No funds were sent.'],
    ['insufficient funds for gas * price + value', 'Your wallet does not have enough balance to complete this payment.'],
    ['Wrong network selected', 'Wallet network error. Switch to the required network and try again.'],
    ['Error while switching network', 'Wallet network error. Switch to the required network and try again.'],
    ['Origin not allowed', 'Wallet connection is not available for this domain right now. Please try again later.'],
    ['Invalid request arguments', PAYMENT_FALLBACK],
    ['The contract call reverted', PAYMENT_FALLBACK],
    ['PrismaClientKnownRequestError', PAYMENT_FALLBACK],
    ['database unavailable', PAYMENT_FALLBACK],
    ['Error at stack frame 3', PAYMENT_FALLBACK],
    ['x'.repeat(241), PAYMENT_FALLBACK],
    ['x'.repeat(240), 'x'.repeat(240)],
    ['Invalid email or password.', 'Invalid email or password.'],
    // The first matching rule wins, even when a later one matches too.
    ['user rejected: insufficient funds', 'Payment was cancelled. No funds were sent.'],
  ])('maps %j', (message, expected) => {
    expect(failureText(new Error(message))).toBe(expected);
  });

  it('gives a generic text for thrown values that are not errors', () => {
    expect(failureText('boom')).toBe('Something went wrong.');
    expect(failureText(undefined)).toBe('Something went wrong.');
    expect(failureText({ message: 'looks like an error' })).toBe('Something went wrong.');
  });
});

describe('statusLabel', () => {
  it.each<[string | null | undefined, string]>([
    ['active', 'Active'],
    ['PENDING_VERIFICATION', 'Pending Verification'],
    ['  Canceled ', 'Cancelled'],
    ['premium_package', 'Package Withdrawal'],
    ['manual_balance_adjustment', 'Balance Adjustment'],
    ['external_url', 'External URL'],
    ['some.odd-code', 'Some Odd Code'],
    ['a__b..c--d', 'A B C D'],
    ['  multi   word_status ', 'Multi Word Status'],
    ['   ', '—'],
    ['', '—'],
    [null, '—'],
    [undefined, '—'],
  ])('labels %j', (value, expected) => {
    expect(statusLabel(value)).toBe(expected);
  });

  it('uses the given fallback for empty values', () => {
    expect(statusLabel('', 'Pending')).toBe('Pending');
    expect(statusLabel(' \t ', 'Pending')).toBe('Pending');
  });
});

describe('formatDateTime', () => {
  it('shows a dash without a value and the locale form otherwise', () => {
    expect(formatDateTime(null)).toBe('—');
    expect(formatDateTime(undefined)).toBe('—');
    expect(formatDateTime('')).toBe('—');
    const iso = '2026-03-04T05:06:07Z';
    expect(formatDateTime(iso)).toBe(new Date(iso).toLocaleString());
  });
});
