// Keeps the query cache's focus and online states in step with the document, so
// interval polls pause while the window is hidden and resume when it returns.
import { useEffect } from 'react';
import { focusManager, onlineManager, useQueryClient, type QueryClient } from '@tanstack/react-query';
import { isBrowserOnline, isDocumentHidden } from './documentState';

const THROTTLE_MS = 2500;

// Keys refreshed on resume. No screen stores data under them (the screens' keys
// begin with "web-"), so this adds nothing to the cache's own focus and
// reconnect refetching; it is kept for data that other code may cache there.
const RESUME_KEYS: readonly (readonly string[])[] = [
  ['session-status'],
  ['dashboard'],
  ['notifications'],
  ['announcement-unread-count'],
  ['payment-intents'],
  ['withdrawal-eligibility'],
  ['withdrawals'],
  ['history'],
];

function resumeRefresh(queryClient: QueryClient): void {
  for (const queryKey of RESUME_KEYS) {
    void queryClient.refetchQueries({ queryKey: [...queryKey], type: 'active' }).catch(() => undefined);
  }
}

export function ResumeRefresher() {
  const queryClient = useQueryClient();
  useEffect(() => {
    let lastRun = 0;
    const syncStates = () => {
      focusManager.setFocused(!isDocumentHidden());
      onlineManager.setOnline(isBrowserOnline());
    };
    const onResume = () => {
      syncStates();
      if (isDocumentHidden()) {
        void queryClient.cancelQueries();
        return;
      }
      const now = Date.now();
      if (now - lastRun < THROTTLE_MS) return;
      lastRun = now;
      if (isBrowserOnline()) resumeRefresh(queryClient);
    };
    const onOnline = () => {
      onlineManager.setOnline(true);
      onResume();
    };
    const onOffline = () => {
      onlineManager.setOnline(false);
      void queryClient.cancelQueries();
    };
    syncStates();
    document.addEventListener('visibilitychange', onResume);
    window.addEventListener('focus', onResume);
    window.addEventListener('pageshow', onResume);
    window.addEventListener('online', onOnline);
    window.addEventListener('offline', onOffline);
    return () => {
      document.removeEventListener('visibilitychange', onResume);
      window.removeEventListener('focus', onResume);
      window.removeEventListener('pageshow', onResume);
      window.removeEventListener('online', onOnline);
      window.removeEventListener('offline', onOffline);
    };
  }, [queryClient]);
  return null;
}
