// Touches the session every minute while the window is in use, so the service
// sees activity and an expired access token gets refreshed in time.
import { useEffect } from 'react';
import { useServices } from '../services';
import { sharedTick } from '../sharedTick';
import { isBrowserOnline, isDocumentHidden } from './documentState';

const PERIOD_MS = 60_000;

export function SessionKeepAlive() {
  const { client, tokenStore } = useServices();
  useEffect(() => {
    let running = false;
    const ping = async () => {
      if (running || isDocumentHidden() || !isBrowserOnline()) return;
      running = true;
      try {
        const token = await tokenStore.getAccessToken();
        if (token) await client.me();
      } catch {
        // Keep-alive failures are silent; the shell's own poll decides about the session.
      } finally {
        running = false;
      }
    };
    const trigger = () => void ping();
    const timer = sharedTick.setInterval(trigger, PERIOD_MS);
    document.addEventListener('visibilitychange', trigger);
    window.addEventListener('focus', trigger);
    window.addEventListener('online', trigger);
    return () => {
      sharedTick.clearInterval(timer);
      document.removeEventListener('visibilitychange', trigger);
      window.removeEventListener('focus', trigger);
      window.removeEventListener('online', trigger);
    };
  }, [client, tokenStore]);
  return null;
}
