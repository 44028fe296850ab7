// Time-out and cancellation around one transfer.
import { ApiError, NETWORK_UNREACHABLE } from './ApiError';
import { Messages } from './messages';

export const DEFAULT_TIMEOUT_MS = 30_000;

export function timeoutError(): ApiError {
  return new ApiError(408, Messages.timeout, { message: 'request_timeout', code: 'request_timeout' });
}

/**
 * A transfer that failed before any answer. Status 0 is what the web platform itself gives a
 * response that never came; the transport's own error stays as the cause, for the console only.
 */
export function networkError(cause: unknown): ApiError {
  return new ApiError(0, Messages.unreachable, { message: NETWORK_UNREACHABLE, code: NETWORK_UNREACHABLE }, { cause });
}

/**
 * Runs `work` with a signal that aborts when the time-out elapses or the caller
 * cancels; either abort becomes the 408 "request_timeout" error, and any other
 * failure of the transfer the "network_unreachable" one. The timer and the caller
 * listener are always released.
 */
export async function withDeadline<T>(
  timeoutMs: number | undefined,
  callerSignal: AbortSignal | null | undefined,
  work: (signal: AbortSignal) => Promise<T>,
): Promise<T> {
  const controller = new AbortController();
  const abort = () => controller.abort();
  const timer = setTimeout(abort, timeoutMs ?? DEFAULT_TIMEOUT_MS);
  if (callerSignal?.aborted) abort();
  else callerSignal?.addEventListener('abort', abort, { once: true });
  try {
    return await work(controller.signal);
  } catch (error) {
    if (controller.signal.aborted) throw timeoutError();
    throw networkError(error);
  } finally {
    clearTimeout(timer);
    callerSignal?.removeEventListener('abort', abort);
  }
}

/** Header names compared without regard to case; later values replace earlier ones in place. */
export class HeaderList {
  private readonly entries = new Map<string, [string, string]>();

  set(name: string, value: string): void {
    const key = name.toLowerCase();
    const existing = this.entries.get(key);
    if (existing) existing[1] = value;
    else this.entries.set(key, [name, value]);
  }

  toRecord(): Record<string, string> {
    return Object.fromEntries(this.entries.values());
  }
}
