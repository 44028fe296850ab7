// The app-lock status (the registered passkeys) and the passkey changes.
import { useCallback, useState, type MutableRefObject } from 'react';
import type { AppLockStatus } from './lockDeps';
import { SECURITY_CHANGE_REASON } from './appLockContext';
import type { LockDeps } from './useLockDeps';

export function useAppLockStatus(deps: MutableRefObject<LockDeps>) {
  const [status, setStatus] = useState<AppLockStatus | null>(null);
  const [loading, setLoading] = useState(false);

  const refreshStatus = useCallback(async () => {
    setLoading(true);
    try {
      setStatus(await deps.current.client.appLockStatus());
    } finally {
      setLoading(false);
    }
  }, [deps]);

  return { status, setStatus, loading, setLoading, refreshStatus };
}

type StatusState = ReturnType<typeof useAppLockStatus>;

export function usePasskeyChanges(
  deps: MutableRefObject<LockDeps>,
  { setStatus, setLoading, refreshStatus }: StatusState,
  requireRecentUnlock: (reason?: string) => Promise<void>,
) {
  const registerPasskey = useCallback(
    async (deviceName: string) => {
      await requireRecentUnlock(SECURITY_CHANGE_REASON);
      setLoading(true);
      try {
        const { client, platform } = deps.current;
        const options = await client.beginWebAuthnRegistration();
        const attestation = await platform.startRegistration(options);
        await client.finishWebAuthnRegistration({ response: attestation, deviceName });
        await refreshStatus();
      } finally {
        setLoading(false);
      }
    },
    [deps, requireRecentUnlock, refreshStatus, setLoading],
  );

  const removePasskey = useCallback(
    async (id: string) => {
      await requireRecentUnlock(SECURITY_CHANGE_REASON);
      const { client } = deps.current;
      // An empty answer still removed the passkey; ask for the list that remains.
      setStatus((await client.removeWebAuthnCredential(id)) ?? (await client.appLockStatus()));
    },
    [deps, requireRecentUnlock, setStatus],
  );

  return { registerPasskey, removePasskey };
}
