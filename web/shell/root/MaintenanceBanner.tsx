// A status strip shown while the service reports maintenance. It never takes
// pointer input, so the UI under it keeps working, and it keeps its own space
// at the top, so on a narrow window it does not hide the header's buttons.
import { useEffect, useRef, useState } from 'react';
import { useServices } from '../services';
import { sharedTick } from '../sharedTick';
import { isDocumentHidden } from './documentState';
import { useTopInset } from './topInset';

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
  const strip = useRef<HTMLDivElement>(null);
  useTopInset(strip, state.enabled);
  useEffect(() => {
    let mounted = true;
    const check = async () => {
      try {
        const next = readStatus(await client.maintenanceStatus());
        // An unchanged answer keeps the state object, so an idle poll re-renders nothing.
        if (mounted) setState((shown) => (shown.enabled === next.enabled && shown.message === next.message ? shown : next));
      } catch {
        // Keep the last known state.
      }
    };
    const whenVisible = () => {
      if (!isDocumentHidden()) void check();
    };
    void check();
    const timer = sharedTick.setInterval(whenVisible, PERIOD_MS);
    document.addEventListener('visibilitychange', whenVisible);
    window.addEventListener('focus', whenVisible);
    return () => {
      mounted = false;
      sharedTick.clearInterval(timer);
      document.removeEventListener('visibilitychange', whenVisible);
      window.removeEventListener('focus', whenVisible);
    };
  }, [client]);
  if (!state.enabled) return null;
  return (
    <div ref={strip} className="maintenance-banner" role="status">
      {state.message}
    </div>
  );
}
