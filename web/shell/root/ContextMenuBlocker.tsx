// The desktop window has no browser context menu.
import { useEffect } from 'react';
import { isHostMode } from '../../client/hostBridge';

export function ContextMenuBlocker() {
  useEffect(() => {
    if (!isHostMode()) return;
    const block = (event: Event) => event.preventDefault();
    document.addEventListener('contextmenu', block, true);
    return () => document.removeEventListener('contextmenu', block, true);
  }, []);
  return null;
}
