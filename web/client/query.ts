import type { QueryParams } from './types';

/** "" or "?" + the form-encoded pairs; null, undefined and "" values are left out. */
export function buildQuery(params?: QueryParams | null): string {
  if (!params) return '';
  const search = new URLSearchParams();
  for (const [name, value] of Object.entries(params)) {
    if (value === undefined || value === null || value === '') continue;
    search.append(name, String(value));
  }
  const text = search.toString();
  return text === '' ? '' : `?${text}`;
}
