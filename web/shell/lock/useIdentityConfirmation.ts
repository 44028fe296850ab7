// The password confirmation dialog behind `requireRecentUnlock`: one open
// confirmation at a time, settled by a password or a passkey, or interrupted.
import { useCallback, useEffect, useRef, useState, type MutableRefObject } from 'react';
import { DEFAULT_CONFIRM_REASON } from './appLockContext';
import { failureText } from '../errors/failureText';
import { passkeyAuthenticationErrorText } from './passkeyErrors';
import { CONFIRMATION_CANCELLED, CONFIRMATION_INTERRUPTED, PendingConfirmation } from './pendingConfirmation';
import { ignore, type LockDeps } from './useLockDeps';

export function useIdentityConfirmation(deps: MutableRefObject<LockDeps>, refreshStatus: () => Promise<void>) {
  const [dialogOpen, setDialogOpen] = useState(false);
  const [reason, setReason] = useState(DEFAULT_CONFIRM_REASON);
  const [dialogError, setDialogError] = useState<string | null>(null);
  const pending = useRef(new PendingConfirmation());

  const closeDialog = useCallback(() => {
    setDialogOpen(false);
    setDialogError(null);
  }, []);

  /** Fails the open confirmation (if any) with the message and closes the dialog. */
  const interrupt = useCallback(
    (message: string) => {
      pending.current.fail(message);
      closeDialog();
    },
    [closeDialog],
  );

  const succeeded = useCallback(() => {
    pending.current.succeed();
    closeDialog();
    refreshStatus().catch(ignore);
  }, [closeDialog, refreshStatus]);

  const requireRecentUnlock = useCallback(
    async (text: string = DEFAULT_CONFIRM_REASON) => {
      if (deps.current.platform.hasFreshAppUnlock()) return;
      if (pending.current.pending) return pending.current.open(); // refused, the open one stays
      const confirmation = pending.current.open();
      setReason(text);
      setDialogError(null);
      setDialogOpen(true);
      return confirmation;
    },
    [deps],
  );

  const cancel = useCallback(() => interrupt(CONFIRMATION_CANCELLED), [interrupt]);

  const unlockWithPassword = useCallback(
    async (password: string) => {
      setDialogError(null);
      try {
        await deps.current.client.passwordUnlock(password);
      } catch (error) {
        setDialogError(failureText(error, { fallback: 'Password confirmation failed.', anyMessage: true }));
        return;
      }
      succeeded();
    },
    [deps, succeeded],
  );

  const authenticateWithPasskey = useCallback(async () => {
    setDialogError(null);
    try {
      const { client, platform } = deps.current;
      const options = await client.beginWebAuthnAuthentication();
      const assertion = await platform.startAuthentication(options);
      await client.finishWebAuthnAuthentication({ response: assertion });
    } catch (error) {
      setDialogError(passkeyAuthenticationErrorText(error));
      return;
    }
    succeeded();
  }, [deps, succeeded]);

  // A confirmation still open when the provider goes away must not hang its caller.
  useEffect(() => {
    const confirmation = pending.current;
    return () => confirmation.fail(CONFIRMATION_INTERRUPTED);
  }, []);

  return {
    dialog: dialogOpen ? { reason, error: dialogError } : null,
    requireRecentUnlock,
    unlockWithPassword,
    authenticateWithPasskey,
    cancel,
    interrupt,
  };
}
