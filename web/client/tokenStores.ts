// Where the session tokens live. Inside the desktop host both tokens are kept in
// the encrypted vault file (so a session survives a restart); in a plain browser
// only the access token is kept, in session storage, and the refresh token stays
// in the service's cookie. The short-lived app-unlock token lives in session
// storage in both modes.
import { HostOperation, invokeHost, isHostMode } from './hostBridge';
import type { Vault, VaultStore } from './hostVault';
import type { TokenPair, TokenStore, UnlockTokenStore } from './types';

const ACCESS_TOKEN_KEY = 'ravelbloom_web_access_token';
const LEGACY_REFRESH_TOKEN_KEY = 'ravelbloom_web_refresh_token';
const DESKTOP_REFRESH_TOKEN_KEY = 'ravelbloom_desktop_refresh_token';
const UNLOCK_KEY = 'ravelbloom_web_app_unlock';
const VAULT_FILE = 'ravelbloom-auth.stronghold';
const VAULT_CLIENT = 'ravelbloom-auth';
/** An unlock token this close to its expiry is treated as gone. */
const UNLOCK_MARGIN_MS = 5000;

export const MISSING_DESKTOP_REFRESH_TOKEN = 'Desktop login response did not include a refresh token.';
/**
 * The host's answer when the vault file could not be opened with the stored
 * password and was set aside: the next open starts a fresh vault.
 */
export const VAULT_SET_ASIDE_MESSAGE = 'Your saved session could not be opened. Please sign in again.';
/** Session storage: the set-aside notice, kept for the sign-in page (a later document). */
const VAULT_NOTICE_KEY = 'ravelbloom_vault_reset_notice';
const SAVE_FAILED_PREFIX = 'Your session could not be saved on this computer: ';
/**
 * Session storage: the credential store's last refusal (an unlock prompt the
 * user cancelled, a locked or missing keyring). Later documents of the window
 * do not ask again on their own; the next sign-in does.
 */
const STORE_REFUSED_KEY = 'ravelbloom_credential_store_refused';

// ---- desktop store -------------------------------------------------------

interface DesktopVault {
  vault: Vault;
  store: VaultStore;
}

// One open per document, shared by concurrent first calls; a failure is kept so
// that the reads and clears of this document fail the same way without asking
// the credential store (and the user, behind an unlock prompt) again. Storing
// new tokens is a new request of the user and tries again.
let desktopOpen: Promise<DesktopVault> | undefined;
let desktopOpenFailed = false;

/** 32 bytes from the web view's cryptographic source as 64 lower-case hex digits. */
export function generateVaultPasswordOffer(): string {
  const bytes = crypto.getRandomValues(new Uint8Array(32));
  return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
}

/** The host answers failures with plain texts; the UI shows `Error` messages. */
function asError(error: unknown): Error {
  if (error instanceof Error) return error;
  return new Error(typeof error === 'string' && error ? error : 'The desktop host could not use its secure storage.');
}

function sessionValue(key: string): string | null {
  try {
    return window.sessionStorage.getItem(key);
  } catch {
    return null;
  }
}

function setSessionValue(key: string, value: string | null): void {
  try {
    if (value === null) window.sessionStorage.removeItem(key);
    else window.sessionStorage.setItem(key, value);
  } catch {
    // Without session storage each document asks the store again.
  }
}

async function vaultPassword(): Promise<string> {
  try {
    const password = await invokeHost<string>(HostOperation.getOrCreateVaultPassword, {
      generatedPassword: generateVaultPasswordOffer(),
    });
    setSessionValue(STORE_REFUSED_KEY, null);
    return password;
  } catch (error) {
    setSessionValue(STORE_REFUSED_KEY, asError(error).message);
    throw error;
  }
}

// Without session storage the sign-in page of this document still shows the notice.
function noteSetAside(error: Error): void {
  if (error.message === VAULT_SET_ASIDE_MESSAGE) setSessionValue(VAULT_NOTICE_KEY, error.message);
}

/** The notice of a set-aside vault, once: the sign-in page shows it. */
export function takeVaultResetNotice(): string | null {
  const notice = sessionValue(VAULT_NOTICE_KEY);
  setSessionValue(VAULT_NOTICE_KEY, null);
  return notice;
}

async function openDesktopVault(): Promise<DesktopVault> {
  const [vaultCode, pathCode] = await Promise.all([import('./hostVault'), import('./hostPaths')]);
  const snapshotPath = await pathCode.joinPath(await pathCode.appDataDir(), VAULT_FILE);
  const password = await vaultPassword();
  const vault = await vaultCode.Vault.open(snapshotPath, password);
  let store: VaultStore;
  try {
    store = await vault.loadClient(VAULT_CLIENT);
  } catch {
    // A first run has no client yet; any load failure means we start a fresh one.
    store = await vault.createClient(VAULT_CLIENT);
  }
  return { vault, store };
}

function desktopVault({ retryFailed = false } = {}): Promise<DesktopVault> {
  if (retryFailed && desktopOpenFailed) desktopOpen = undefined;
  if (!desktopOpen) {
    desktopOpenFailed = false;
    // One prompt per need: a refusal stands for the reads of later documents
    // (the page a failed restore sends the user to) until a sign-in asks again.
    const refused = retryFailed ? null : sessionValue(STORE_REFUSED_KEY);
    const opening = refused === null ? openDesktopVault() : Promise.reject(new Error(refused));
    const attempt = opening.catch((error: unknown) => {
      const failure = asError(error);
      noteSetAside(failure);
      if (desktopOpen === attempt) desktopOpenFailed = true;
      throw failure;
    });
    desktopOpen = attempt;
  }
  return desktopOpen;
}

const utf8Encoder = new TextEncoder();
const utf8Decoder = new TextDecoder();

async function readDesktopRecord(key: string): Promise<string | null> {
  const { store } = await desktopVault();
  const bytes = await store.get(key).catch((error: unknown) => Promise.reject(asError(error)));
  return bytes === null ? null : utf8Decoder.decode(bytes);
}

async function writeDesktopTokens(pair: TokenPair): Promise<void> {
  const { vault, store } = await desktopVault({ retryFailed: true });
  await store.insert(ACCESS_TOKEN_KEY, utf8Encoder.encode(pair.accessToken));
  await store.insert(DESKTOP_REFRESH_TOKEN_KEY, utf8Encoder.encode(pair.refreshToken ?? ''));
  await vault.save();
}

async function clearDesktopTokens(): Promise<void> {
  const { vault, store } = await desktopVault();
  await store.remove(ACCESS_TOKEN_KEY);
  await store.remove(DESKTOP_REFRESH_TOKEN_KEY);
  await vault.save();
}

const desktopStore = {
  getAccessToken: () => readDesktopRecord(ACCESS_TOKEN_KEY),
  getRefreshToken: () => readDesktopRecord(DESKTOP_REFRESH_TOKEN_KEY),
  async setTokens(pair: TokenPair): Promise<void> {
    if (!pair.refreshToken) throw new Error(MISSING_DESKTOP_REFRESH_TOKEN);
    try {
      await writeDesktopTokens(pair);
    } catch (error) {
      const failure = asError(error);
      // The set-aside notice is already the whole story; anything else needs saying what failed.
      if (failure.message === VAULT_SET_ASIDE_MESSAGE) throw failure;
      throw new Error(SAVE_FAILED_PREFIX + failure.message);
    }
  },
  async clearTokens(): Promise<void> {
    await clearDesktopTokens().catch((error: unknown) => Promise.reject(asError(error)));
  },
};

// ---- browser store -------------------------------------------------------

const browserSessionStore = {
  async getAccessToken(): Promise<string | null> {
    return window.sessionStorage.getItem(ACCESS_TOKEN_KEY);
  },
  async getRefreshToken(): Promise<string | null> {
    return null;
  },
  async setTokens(pair: TokenPair): Promise<void> {
    // The refresh token stays in the service's cookie in a browser.
    window.sessionStorage.setItem(ACCESS_TOKEN_KEY, pair.accessToken);
  },
  async clearTokens(): Promise<void> {
    window.sessionStorage.removeItem(ACCESS_TOKEN_KEY);
    // Older builds kept tokens in local storage; make sure none linger.
    window.localStorage.removeItem(ACCESS_TOKEN_KEY);
    window.localStorage.removeItem(LEGACY_REFRESH_TOKEN_KEY);
  },
};

function activeStore() {
  return isHostMode() ? desktopStore : browserSessionStore;
}

/** The session token store; the mode is decided anew on every call. */
export const webTokenStore = {
  getAccessToken: (): Promise<string | null> => activeStore().getAccessToken(),
  getRefreshToken: (): Promise<string | null> => activeStore().getRefreshToken(),
  setTokens: (pair: TokenPair): Promise<void> => activeStore().setTokens(pair),
  clearTokens: (): Promise<void> => activeStore().clearTokens(),
} satisfies TokenStore;

// ---- app-unlock store ----------------------------------------------------

interface UnlockRecord {
  token: string;
  expiresAt: string;
}

let unlockRecord: UnlockRecord | null = null;

function readUnlockRecord(): UnlockRecord | null {
  if (unlockRecord) return unlockRecord;
  try {
    const text = window.sessionStorage.getItem(UNLOCK_KEY);
    if (text === null) return null;
    const parsed = JSON.parse(text) as Partial<UnlockRecord> | null;
    if (!parsed || typeof parsed !== 'object') return null;
    if (typeof parsed.token !== 'string' || !parsed.token) return null;
    if (typeof parsed.expiresAt !== 'string' || !parsed.expiresAt) return null;
    unlockRecord = { token: parsed.token, expiresAt: parsed.expiresAt };
    return unlockRecord;
  } catch {
    return null;
  }
}

function writeUnlockRecord(record: UnlockRecord | null): void {
  unlockRecord = record;
  if (record) window.sessionStorage.setItem(UNLOCK_KEY, JSON.stringify(record));
  else window.sessionStorage.removeItem(UNLOCK_KEY);
}

/** A date that does not parse never counts as expired. */
function isNearExpiry(record: UnlockRecord): boolean {
  const expires = Date.parse(record.expiresAt);
  return !Number.isNaN(expires) && expires <= Date.now() + UNLOCK_MARGIN_MS;
}

/** A fresh unlock record, or null (an expiring one is dropped on the way). */
function freshUnlockRecord(): UnlockRecord | null {
  const record = readUnlockRecord();
  if (!record) return null;
  if (isNearExpiry(record)) {
    writeUnlockRecord(null);
    return null;
  }
  return record;
}

export const appUnlockTokenStore = {
  async getUnlockToken(): Promise<string | null> {
    return freshUnlockRecord()?.token ?? null;
  },
  async setUnlockToken(token: string, expiresAt: string): Promise<void> {
    writeUnlockRecord({ token, expiresAt });
  },
  async clearUnlockToken(): Promise<void> {
    writeUnlockRecord(null);
  },
} satisfies UnlockTokenStore;

/** Whether an unlock token with more than the safety margin left is at hand. */
export function hasFreshAppUnlock(): boolean {
  return freshUnlockRecord() !== null;
}
