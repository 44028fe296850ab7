// What the package and boost flows share: opening a payment that already exists instead of
// a second one, the identity confirmation, and one offer check at a time.
import { useCallback, useContext, useRef } from 'react';
import type { PaymentIntent } from '../client';
import { isJsonObject } from '../client';
import { failureText, useAccountFrozen, useClient, type Notice } from '../shell';
import { WebAppLockContext } from '../shell/lock/appLockContext';
import { notices } from './notices';

/** The intent the payment dialog is opened for. */
export type OpenIntent = PaymentIntent;

const OPEN_STATUSES = new Set(['pending', 'submitted', 'verifying']);

/** The id of an intent that already exists for this purchase, as a refused create names it. */
export function existingIntentId(error: unknown): string | null {
  const payload = (error as { payload?: unknown } | null)?.payload;
  if (!isJsonObject(payload)) return null;
  const id = payload.existingPaymentIntentId;
  return typeof id === 'string' && id !== '' ? id : null;
}

const noConfirmation = async () => undefined;

/** Asks for the password before a sensitive change; false when it was refused or cancelled. */
export function useConfirmIdentity(): (reason: string) => Promise<boolean> {
  // A frame built without the app lock cannot ask for the password; the service then decides.
  const requireRecentUnlock = useContext(WebAppLockContext)?.requireRecentUnlock ?? noConfirmation;
  return useCallback(
    async (reason: string) => {
      try {
        await requireRecentUnlock(reason);
        return true;
      } catch {
        return false;
      }
    },
    [requireRecentUnlock],
  );
}

export type OpenExisting = (intentId: string, kind: 'package' | 'boost') => Promise<void>;

/** Shows an intent the service already holds for this purchase, while it can still be paid. */
export function useOpenExisting(setNotice: (notice: Notice | null) => void, setOpenIntent: (intent: OpenIntent | null) => void): OpenExisting {
  const client = useClient();
  return useCallback(
    async (intentId, kind) => {
      try {
        const intent = await client.getPaymentIntent(intentId);
        if (intent.status !== undefined && OPEN_STATUSES.has(intent.status)) {
          setNotice(null);
          setOpenIntent(intent);
        } else {
          setNotice(notices.paymentFinalizing(kind));
        }
      } catch (error) {
        setNotice(notices.existingPaymentFailed(failureText(error, '')));
      }
    },
    [client, setNotice, setOpenIntent],
  );
}

/**
 * Runs a press's offer check: refused while the account is frozen, and dropped while the
 * previous press (of any offer) is still checking, so one click can never start two purchases.
 */
export function useOfferCheck(setNotice: (notice: Notice | null) => void) {
  const frozen = useAccountFrozen();
  const checking = useRef(false);
  return async (check: () => Promise<void>) => {
    if (checking.current) return;
    setNotice(null);
    if (frozen) return setNotice(notices.frozen());
    checking.current = true;
    try {
      await check();
    } finally {
      checking.current = false;
    }
  };
}
