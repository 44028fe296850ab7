// Small helpers the operation groups share.
import type { ClientCore } from '../ClientCore';

/** An identifier the service issued; inserted into paths unchanged. */
export type Id = string | number;

/**
 * A domain's operations: plain methods that run with the client as `this`. Their
 * types are read from the methods themselves, so an operation is written once.
 */
export function operations<T extends object>(methods: T & ThisType<ClientCore>): T {
  return methods;
}

/** An optional body member without a value (null or "") is left out of the JSON text. */
export function optional<T>(value: T | null | undefined): T | undefined {
  return value === null || value === '' ? undefined : value;
}

/** A path segment the caller chose, kept as one segment. */
export function segment(value: Id): string {
  return encodeURIComponent(String(value));
}
