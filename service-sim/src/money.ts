// USDT amounts travel as decimal texts; the stand-in keeps them as integer micro-units (6 places).
const SCALE = 1_000_000n;

export function toMicros(value: string | number): bigint {
  const textValue = typeof value === 'number' ? value.toFixed(6) : value.trim();
  const match = /^(\d+)(?:\.(\d+))?$/.exec(textValue);
  if (!match) throw new Error(`not a decimal amount: ${textValue}`);
  const fraction = (match[2] ?? '').padEnd(6, '0').slice(0, 6);
  return BigInt(match[1]) * SCALE + BigInt(fraction);
}

export function fromMicros(micros: bigint): string {
  const negative = micros < 0n;
  const abs = negative ? -micros : micros;
  const whole = abs / SCALE;
  const fraction = (abs % SCALE).toString().padStart(6, '0').replace(/0+$/, '');
  return `${negative ? '-' : ''}${whole}${fraction ? `.${fraction}` : ''}`;
}

export function isDecimalText(value: unknown): value is string {
  return typeof value === 'string' && /^\d+(\.\d+)?$/.test(value.trim());
}

/** amount × percent / 100, rounded down to micro-units. */
export function percentOf(amount: bigint, percent: string): bigint {
  return (amount * toMicros(percent)) / (100n * SCALE);
}
