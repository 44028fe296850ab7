// The three ways a session starts or ends in the main shell: restore at start,
// sign-out on request, and forced sign-out after a fatal session poll.
import type { QueryClient } from '@tanstack/react-query';
import { isLeavingDocument } from '../client/pageLifecycle';
import type { RavelbloomClient } from '../client/RavelbloomClient';
import type { UserRecord } from '../client';
import type { Services } from '../shell/services';
import { EARNING_MODE_STORAGE_KEY } from '../earning/engineRules';
import { ACTIVE_TAB_STORAGE_KEY, signedOutRouteForHash } from './routing';
import { restoreEndsSession } from './sessionRules';

export type SignedInUser = UserRecord;
type ShellTokenStore = Pick<Services['tokenStore'], 'getAccessToken' | 'getRefreshToken' | 'clearTokens'>;
type ShellUnlockTokenStore = Pick<Services['unlockTokenStore'], 'clearUnlockToken'>;
type ShellClient = Pick<RavelbloomClient, 'me' | 'refreshSession' | 'logout'>;

export interface RestoreDeps {
  client: Pick<ShellClient, 'me' | 'refreshSession'>;
  tokenStore: ShellTokenStore;
  unlockTokenStore: ShellUnlockTokenStore;
  hash: string;
}

export type RestoreResult =
  | { user: SignedInUser }
  /** The service ended the session: the stores are cleared and the user goes to this route. */
  | { user: null; route: string }
  /** The restore failed in a way that may pass: the stored session is kept for another try. */
  | { user: null; route: null; problem: unknown };

/** Reads (or refreshes) the access token and asks who is signed in. Never throws. */
export async function restoreSession({ client, tokenStore, unlockTokenStore, hash }: RestoreDeps): Promise<RestoreResult> {
  let storedAccess: string | null | undefined = null;
  try {
    storedAccess = await tokenStore.getAccessToken();
    let token = storedAccess;
    if (!token) {
      await client.refreshSession();
      token = await tokenStore.getAccessToken();
    }
    if (!token) throw new Error('Session could not be restored.');
    const { user } = await client.me();
    if (!user) throw new Error('Session could not be restored.');
    return { user };
  } catch (error) {
    // Cut off because the page is being left: the session is not at fault, and
    // the next page restores it for itself. Nothing is cleared and no route taken.
    if (isLeavingDocument()) return new Promise<RestoreResult>(() => undefined);
    console.warn('Session restore failed:', error);
    // An outage must not cost the user their session: only the service's refusal clears it.
    // Without any stored token there is no session to wait for; the visitor goes on, and
    // nothing is cleared (a browser's refresh cookie, unseen here, stays for the next visit).
    if (!restoreEndsSession(error)) {
      if (await holdsSession(tokenStore, storedAccess)) return { user: null, route: null, problem: error };
      return { user: null, route: signedOutRouteForHash(hash) };
    }
    await Promise.allSettled([
      Promise.resolve().then(() => tokenStore.clearTokens()),
      Promise.resolve().then(() => unlockTokenStore.clearUnlockToken()),
    ]);
    return { user: null, route: signedOutRouteForHash(hash) };
  }
}

async function holdsSession(tokenStore: ShellTokenStore, storedAccess: string | null | undefined): Promise<boolean> {
  if (storedAccess) return true;
  try {
    return !!(await tokenStore.getRefreshToken?.());
  } catch {
    return false;
  }
}

export interface ForcedSignOutDeps {
  tokenStore: ShellTokenStore;
  unlockTokenStore: ShellUnlockTokenStore;
  queryClient: QueryClient;
  /** Sets the user to none, locked to true and resets the tap engine. */
  resetShell(): void;
  replaceRoute(path: string): void;
}

/** Ends the session locally; the service is not told and stored choices are kept. */
export function forceSignOut({ tokenStore, unlockTokenStore, queryClient, resetShell, replaceRoute }: ForcedSignOutDeps): void {
  void Promise.resolve()
    .then(() => tokenStore.clearTokens())
    .catch(() => undefined);
  void Promise.resolve()
    .then(() => unlockTokenStore.clearUnlockToken())
    .catch(() => undefined);
  resetShell();
  queryClient.clear();
  replaceRoute('/login');
}

export interface SignOutDeps {
  client: Pick<ShellClient, 'logout'>;
  tokenStore: ShellTokenStore;
  unlockTokenStore: ShellUnlockTokenStore;
  queryClient: QueryClient;
  disconnectWallet(): Promise<unknown> | unknown;
  /** Resets the shell to its signed-out state (user, lock, tap engine, tab). */
  resetShell(): void;
  replaceRoute(path: string): void;
}

/** Sign-out on request. Each step's failure is logged and the next one still runs. */
export async function signOut(deps: SignOutDeps): Promise<void> {
  const { client, tokenStore, unlockTokenStore, queryClient } = deps;
  await queryClient.cancelQueries().catch(() => undefined);
  try {
    await client.logout();
  } catch (error) {
    console.warn('Server logout failed:', error);
  }
  try {
    await deps.disconnectWallet();
  } catch (error) {
    console.warn('Web wallet disconnect failed:', error);
  }
  try {
    await unlockTokenStore.clearUnlockToken();
  } catch (error) {
    console.warn('Unlock token cleanup failed:', error);
  }
  try {
    await tokenStore.clearTokens();
  } catch (error) {
    console.warn('Web token cleanup failed:', error);
  }
  try {
    window.localStorage.removeItem(ACTIVE_TAB_STORAGE_KEY);
    window.localStorage.removeItem(EARNING_MODE_STORAGE_KEY);
  } catch {
    // Storage may be unavailable; nothing is left to remove then.
  }
  window.history.replaceState(window.history.state, '', window.location.pathname);
  deps.resetShell();
  queryClient.clear();
  deps.replaceRoute('/login');
}
