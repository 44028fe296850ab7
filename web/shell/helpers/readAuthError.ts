/** The text an account page shows for a failed request. */
export function readAuthError(error: unknown): string {
  return error instanceof Error ? error.message : 'Request failed.';
}
