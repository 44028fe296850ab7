// The service calls the earning screens make. The shell hands out its client
// typed for its own needs; the real one is the full service client, so the
// earning calls are looked up on it and fail plainly when missing.
import type { SessionStartBody, TapBatchBody } from './engineRules';

export interface EarningClient {
  startTapSession(body: SessionStartBody): Promise<unknown>;
  submitTapBatch(sessionId: string, body: TapBatchBody): Promise<unknown>;
  updatePreferences(fields: { preferredTapMode?: string }): Promise<unknown>;
  paymentIntents(): Promise<unknown>;
  withdrawalEligibility(): Promise<unknown>;
}

const OPERATIONS: ReadonlyArray<keyof EarningClient> = [
  'startTapSession',
  'submitTapBatch',
  'updatePreferences',
  'paymentIntents',
  'withdrawalEligibility',
];

export function earningClientOf(client: unknown): EarningClient {
  const source = (client ?? {}) as Record<string, unknown>;
  const bound = {} as Record<string, unknown>;
  for (const name of OPERATIONS) {
    const operation = source[name];
    bound[name] =
      typeof operation === 'function'
        ? (...args: unknown[]) => (operation as (...a: unknown[]) => Promise<unknown>).apply(client, args)
        : () => Promise.reject(new Error('This action is not available right now.'));
  }
  return bound as unknown as EarningClient;
}
