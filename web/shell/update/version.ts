// Installed versus published version: a newer major or minor blocks, a newer
// patch only informs, anything unreadable on either side shows nothing.

export interface AppVersion {
  major: bigint;
  minor: bigint;
  patch: bigint;
}

export type UpdateDecision = 'none' | 'soft' | 'force';

const VERSION_PATTERN = /^v?(\d+)\.(\d+)\.(\d+)(?:[-+].*)?$/is;

export function parseVersion(text: string | null | undefined): AppVersion | null {
  if (typeof text !== 'string') return null;
  const match = VERSION_PATTERN.exec(text.trim());
  if (!match) return null;
  return { major: BigInt(match[1]), minor: BigInt(match[2]), patch: BigInt(match[3]) };
}

export function updateDecision(installedText: string | null | undefined, latestText: string | null | undefined): UpdateDecision {
  const installed = parseVersion(installedText);
  const latest = parseVersion(latestText);
  if (!installed || !latest) return 'none';
  if (latest.major !== installed.major) return latest.major > installed.major ? 'force' : 'none';
  if (latest.minor !== installed.minor) return latest.minor > installed.minor ? 'force' : 'none';
  return latest.patch > installed.patch ? 'soft' : 'none';
}
