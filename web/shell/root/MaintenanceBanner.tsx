// A status strip shown while the service reports maintenance. It never takes
// pointer input, so the UI under it keeps working.
import { useEffect, useState } from 'react';
import { useServices } from '../services';
import { isDocumentHidden } from './documentState';

const PERIOD_MS = 30_000;

interface MaintenanceState {
  enabled: boolean;
  message: string;
}

function readStatus(answer: unknown): MaintenanceState {
  const record = (answer && typeof answer === 'object' ? answer : {}) as { enabled?: unknown; message?: unknown };
  return { enabled: record.enabled === true, message: typeof record.message === 'string' ? record.message : '' };
}

export function MaintenanceBanner() {
  const { client } = useServices();
  const [state, setState] = useState<MaintenanceState>({ enabled: false, message: '' });
  useEffect(() => {
    let mounted = true;
    const check = async () => {
      try {
        const next = readStatus(await client.maintenanceStatus());
        if (mounted) setState(next);
      } catch {
        // Keep the last known state.
      }
    };
    const whenVisible = () => {
      if (!isDocumentHidden()) void check();
    };
    void check();
    const timer = window.setInterval(whenVisible, PERIOD_MS);
    document.addEventListener('visibilitychange', whenVisible);
    window.addEventListener('focus', whenVisible);
    return () => {
      mounted = false;
      window.clearInterval(timer);
      document.removeEventListener('visibilitychange', whenVisible);
      window.removeEventListener('focus', whenVisible);
    };
  }, [client]);
  if (!state.enabled) return null;
  return (
    <div className="maintenance-banner" role="status">
      {state.message}
    </div>
  );
}
