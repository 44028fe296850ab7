import { useEffect, useState } from 'react';
import type { UpdateDecision } from './version';

export const TOAST_VISIBLE_MS = 5000;

/** Shows the patch notice for five seconds; a newer decision restarts it. */
export function useUpdateToast(decision: UpdateDecision, latestVersion: string): boolean {
  const [visible, setVisible] = useState(false);
  useEffect(() => {
    if (decision !== 'soft') {
      setVisible(false);
      return undefined;
    }
    setVisible(true);
    const timer = window.setTimeout(() => setVisible(false), TOAST_VISIBLE_MS);
    return () => window.clearTimeout(timer);
  }, [decision, latestVersion]);
  return visible;
}
