// The router as the screens reach it: the document router of documentRouter.ts,
// which a test (or a future in-document router) can stand in for.
import { createContext, useContext } from 'react';
import { documentRouter, type AppRouter } from './documentRouter';

export { documentRouter, pushAppRoute, replaceAppRoute, type AppRouter } from './documentRouter';

/** Lets a test (or a future in-document router) stand in for the document router. */
export const AppRouterContext = createContext<AppRouter>(documentRouter);

export function useAppRouter(): AppRouter {
  return useContext(AppRouterContext);
}
