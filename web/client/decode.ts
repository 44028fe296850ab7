// Small readers that check a response where it enters the UI. Each reader takes
// the raw value and where it sits ("dashboard.premium"), and returns a typed
// value or throws ResponseShapeError. Absent members (undefined or null) are
// allowed everywhere: the service may leave any of them out.
import { isJsonObject } from './json';

export class ResponseShapeError extends Error {
  constructor(
    readonly where: string,
    expected: string,
  ) {
    super(`The service sent an unexpected answer: ${where} should be ${expected}.`);
    this.name = 'ResponseShapeError';
  }
}

export type Reader<T> = (value: unknown, where: string) => T;

/** What a record reader builds: every member optional, as the service may omit any. */
export type Decoded<S extends Record<string, Reader<unknown>>> = { [K in keyof S]?: NonNullable<ReturnType<S[K]>> };

function absent(value: unknown): value is undefined | null {
  return value === undefined || value === null;
}

/** A text member; numbers are accepted and kept as their decimal text. */
export const text: Reader<string | undefined> = (value, where) => {
  if (absent(value)) return undefined;
  if (typeof value === 'string') return value;
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  throw new ResponseShapeError(where, 'a text');
};

/** An identifier the service issued; kept as text. */
export const id: Reader<string | undefined> = text;

/** A whole or decimal number; numeric texts are accepted. */
export const count: Reader<number | undefined> = (value, where) => {
  if (absent(value)) return undefined;
  const number = typeof value === 'string' && value.trim() !== '' ? Number(value) : value;
  if (typeof number === 'number' && Number.isFinite(number)) return number;
  throw new ResponseShapeError(where, 'a number');
};

export const flag: Reader<boolean | undefined> = (value, where) => {
  if (absent(value)) return undefined;
  if (typeof value === 'boolean') return value;
  throw new ResponseShapeError(where, 'true or false');
};

/** An object with the given members; members not listed are dropped. */
export function record<S extends Record<string, Reader<unknown>>>(shape: S): Reader<Decoded<S> | undefined> {
  return (value, where) => {
    if (absent(value)) return undefined;
    if (!isJsonObject(value)) throw new ResponseShapeError(where, 'an object');
    const out: Record<string, unknown> = {};
    for (const [name, read] of Object.entries(shape)) {
      const member = read(value[name], `${where}.${name}`);
      if (member !== undefined) out[name] = member;
    }
    return out as Decoded<S>;
  };
}

/** A list; an absent list reads as empty. A bare list or one wrapped in `items` is accepted. */
export function list<T>(item: Reader<T | undefined>, options: { wrapped?: boolean } = {}): Reader<T[]> {
  return (value, where) => {
    if (absent(value)) return [];
    const items = options.wrapped && isJsonObject(value) ? value.items : value;
    if (!Array.isArray(items)) throw new ResponseShapeError(where, 'a list');
    const out: T[] = [];
    items.forEach((entry, index) => {
      const read = item(entry, `${where}[${index}]`);
      if (read !== undefined) out.push(read);
    });
    return out;
  };
}

/** The top level of a response: it must be there and be an object. */
export function response<S extends Record<string, Reader<unknown>>>(name: string, shape: S): (value: unknown) => Decoded<S> {
  const read = record(shape);
  return (value) => {
    if (!isJsonObject(value)) throw new ResponseShapeError(name, 'an object');
    return read(value, name) as Decoded<S>;
  };
}
