// Inside the desktop host every route is its own document: a click on an
// in-app link to another path becomes a full page load.
import { useEffect } from 'react';
import { isHostMode } from '../../client/hostBridge';

export function linkTargetForClick(event: MouseEvent, location: Location): string | null {
  if (event.defaultPrevented || event.button !== 0) return null;
  if (event.metaKey || event.ctrlKey || event.shiftKey || event.altKey) return null;
  const start = event.target instanceof Element ? event.target : null;
  const anchor = start?.closest('a[href]') as HTMLAnchorElement | null;
  if (!anchor || anchor.hasAttribute('download')) return null;
  const target = anchor.getAttribute('target');
  if (target && target !== '_self') return null;
  const url = new URL(anchor.getAttribute('href') ?? '', location.href);
  if (url.origin !== location.origin) return null;
  if (url.pathname === location.pathname && url.search === location.search) return null;
  return url.href;
}

export function DesktopLinkNavigation() {
  useEffect(() => {
    if (!isHostMode()) return;
    const onClick = (event: MouseEvent) => {
      const href = linkTargetForClick(event, window.location);
      if (!href) return;
      event.preventDefault();
      event.stopPropagation();
      window.location.assign(href);
    };
    document.addEventListener('click', onClick, true);
    return () => document.removeEventListener('click', onClick, true);
  }, []);
  return null;
}
