// The one way screens turn a thrown value into a user-facing line. Wallet and
// payment failures get friendly texts; internal-looking or over-long messages
// are hidden behind a generic payment text.

const PAYMENT_FALLBACK =
  'Payment could not be completed. Check your wallet, network, and token balance, then try again.';

const RULES: ReadonlyArray<{ needles: readonly string[]; text: string }> = [
  {
    needles: ['user rejected', 'user denied', 'rejected the request', 'denied transaction'],
    text: 'Payment was cancelled. No funds were sent.',
  },
  { needles: ['insufficient funds'], text: 'Your wallet does not have enough balance to complete this payment.' },
  {
    needles: ['wrong network', 'switching network'],
    text: 'Wallet network error. Switch to the required network and try again.',
  },
  {
    needles: ['origin not allowed'],
    text: 'Wallet connection is not available for this domain right now. Please try again later.',
  },
  {
    needles: ['request arguments', 'contract call', 'metamask tx signature', 'prisma', 'database', 'stack'],
    text: PAYMENT_FALLBACK,
  },
];

export function errorText(error: unknown): string {
  const message = error instanceof Error ? error.message : 'Something went wrong.';
  const lower = message.toLowerCase();
  for (const rule of RULES) {
    if (rule.needles.some((needle) => lower.includes(needle))) return rule.text;
  }
  if (message.length > 240) return PAYMENT_FALLBACK;
  return message;
}
