// Usernames are permanent: lower-case letters, digits and underscores, 3 to 30
// characters, not starting with an underscore.
const MAX_LENGTH = 30;

/** What the username field keeps of a typed text. */
export function filterNickname(text: string): string {
  return text
    .toLowerCase()
    .replace(/[^a-z0-9_]/g, '')
    .replace(/^_+/, '')
    .slice(0, MAX_LENGTH);
}

/** The username proposed for an email until the user types one. */
export function suggestNickname(email: string): string {
  const trimmed = email.trim();
  if (!trimmed) return '';
  const at = trimmed.indexOf('@');
  const local = at === -1 ? trimmed : trimmed.slice(0, at);
  const suggestion = filterNickname(local);
  return suggestion.length < 3 ? 'user' : suggestion;
}

export function isValidNickname(nickname: string): boolean {
  return /^[a-z0-9][a-z0-9_]{2,29}$/.test(nickname);
}
