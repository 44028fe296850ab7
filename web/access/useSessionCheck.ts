// The account pages first look for a stored session that still works and, when
// there is one, move on to the main page instead of showing their form. Only the
// service's refusal drops a stored session; an outage leaves it for later.
import { useEffect, useState } from 'react';
import { isLeavingDocument } from '../client/pageLifecycle';
import { useServices } from '../shell/services';
import { isTransientFailure } from '../shell/transientFailure';
import { replaceAppRoute, type AppRouter } from '../shell/routes';

export interface SessionCheckLabels {
  /** Console label of a failed check. */
  failed: string;
  /** Console label of a failed token cleanup; without it the failure is ignored silently. */
  cleanupFailed?: string;
}

/** True while the check runs; stays true once the page is on its way to "/". */
export function useSessionCheck(router: AppRouter, labels: SessionCheckLabels): boolean {
  const [checking, setChecking] = useState(true);
  const { client, tokenStore } = useServices();
  useEffect(() => {
    let left = false;
    (async () => {
      try {
        const token = await tokenStore.getAccessToken();
        if (token) {
          await client.me();
          if (left) return;
          replaceAppRoute(router, '/');
          return;
        }
      } catch (error) {
        // A check cut off because the page is being left keeps the stored session.
        if (left || isLeavingDocument()) return;
        console.warn(labels.failed, error);
        // Nor does a service that could not be asked end it: the form shows, the session stays stored.
        if (isTransientFailure(error)) {
          setChecking(false);
          return;
        }
        try {
          await tokenStore.clearTokens();
        } catch (cleanupError) {
          if (labels.cleanupFailed) console.warn(labels.cleanupFailed, cleanupError);
        }
      }
      if (!left) setChecking(false);
    })();
    return () => {
      left = true;
    };
  }, [router, labels.failed, labels.cleanupFailed, client, tokenStore]);
  return checking;
}
