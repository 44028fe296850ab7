// Programmatic navigation. Inside the desktop host every route change is a full
// document load, so each page starts afresh and opens the vault itself; in a
// plain browser the router decides how to get there. Nothing here needs React,
// so a page's start-up code can navigate before the UI has loaded.
import { isHostMode } from '../client/hostBridge';

export interface AppRouter {
  push(path: string): void;
  replace(path: string): void;
}

/**
 * The UI's router. Every route of this UI is its own document, so the router
 * reaches another route by loading it; push keeps the current page in the
 * history, replace does not.
 */
export const documentRouter: AppRouter = {
  push: (path) => window.location.assign(path),
  replace: (path) => window.location.replace(path),
};

/** Goes to a path of the UI, adding a history entry. */
export function pushAppRoute(router: AppRouter, path: string): void {
  if (isHostMode()) window.location.assign(path);
  else router.push(path);
}

/** Goes to a path of the UI in place of the current history entry. */
export function replaceAppRoute(router: AppRouter, path: string): void {
  if (isHostMode()) window.location.replace(path);
  else router.replace(path);
}
