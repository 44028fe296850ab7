/** A timestamp in the user's locale date-and-time form; "—" when there is none. */
export function formatDateTime(value: string | number | Date | null | undefined): string {
  if (value === null || value === undefined || value === '') return '—';
  return new Date(value).toLocaleString();
}
