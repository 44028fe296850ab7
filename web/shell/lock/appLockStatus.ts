import type { AppLockCredential, AppLockStatus } from './lockDeps';

/** Reads the service's app-lock status, keeping only well-formed passkey rows. */
export function readAppLockStatus(value: unknown): AppLockStatus {
  const list = typeof value === 'object' && value !== null ? (value as { credentials?: unknown }).credentials : undefined;
  if (!Array.isArray(list)) return { credentials: [] };
  const credentials: AppLockCredential[] = [];
  for (const item of list) {
    if (typeof item !== 'object' || item === null) continue;
    const { id, name } = item as { id?: unknown; name?: unknown };
    if (typeof id !== 'string' && typeof id !== 'number') continue;
    credentials.push({ id: String(id), name: typeof name === 'string' ? name : '' });
  }
  return { credentials };
}
