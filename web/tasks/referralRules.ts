// The referral code as shown, the invite link built from it, and milestone progress.

export const NO_CODE = '—';

export function shownCode(code: string | null | undefined): string {
  return code ? code : NO_CODE;
}

/** The web app's registration page with the code; the bare origin when there is no code. */
export function inviteLink(webAppOrigin: string, code: string | null | undefined): string {
  const origin = webAppOrigin.replace(/\/+$/, '');
  if (!code) return origin;
  return `${origin}/register?ref=${encodeURIComponent(code)}`;
}

export interface MilestoneCounts {
  threshold: number;
  currentMilestoneProgress: number;
}

/** Bar width in percent, not rounded; an unset threshold leaves the bar empty. */
export function milestoneBarWidth({ threshold, currentMilestoneProgress }: MilestoneCounts): number {
  if (!(threshold > 0)) return 0;
  return Math.min((currentMilestoneProgress / threshold) * 100, 100);
}

export function thresholdLine(threshold: number): string {
  return `${threshold} package-qualified ${threshold === 1 ? 'referral' : 'referrals'}`;
}

export function milestoneBadge(completedMilestones: number): string {
  return completedMilestones > 0 ? `${completedMilestones} reached` : 'In Progress';
}

/** A join date in the user's locale date form; "—" when missing or unreadable. */
export function joinedDate(appliedAt: string | null | undefined, locale?: string): string {
  if (!appliedAt) return NO_CODE;
  const date = new Date(appliedAt);
  return Number.isNaN(date.getTime()) ? NO_CODE : date.toLocaleDateString(locale);
}
