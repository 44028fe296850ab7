// Reads the task and referral answers of the service into the shapes the screens use.
// Missing or mistyped members take the neutral value, so one odd record never blanks a screen.
import type { TaskItem } from './taskRules';
import type { TaskGroupProgress } from './groupRules';

type Obj = Record<string, unknown>;

const isObj = (v: unknown): v is Obj => typeof v === 'object' && v !== null && !Array.isArray(v);
const str = (v: unknown): string => (typeof v === 'string' ? v : typeof v === 'number' ? String(v) : '');
const optStr = (v: unknown): string | null => (typeof v === 'string' ? v : null);
const int = (v: unknown): number => {
  const n = typeof v === 'number' ? v : typeof v === 'string' && v.trim() !== '' ? Number(v) : NaN;
  return Number.isFinite(n) ? Math.trunc(n) : 0;
};
const optInt = (v: unknown): number | null => (v === null || v === undefined ? null : int(v));

/** A list answer, bare or wrapped in `items`. */
function list(raw: unknown): unknown[] {
  if (Array.isArray(raw)) return raw;
  if (isObj(raw) && Array.isArray(raw.items)) return raw.items;
  return [];
}

export function decodeTasks(raw: unknown): TaskItem[] {
  return list(raw).filter(isObj).map((t) => {
    const claim = isObj(t.latestClaim) ? { id: str(t.latestClaim.id), claimedAt: str(t.latestClaim.claimedAt) } : null;
    return {
      id: str(t.id),
      title: str(t.title),
      description: optStr(t.description),
      linkUrl: str(t.linkUrl),
      isRepeatable: t.isRepeatable === true,
      latestClaim: claim,
      cooldownRemainingSeconds: int(t.cooldownRemainingSeconds),
      claimableNow: t.claimableNow === true,
      displayRewardText: optStr(t.displayRewardText),
      rewardType: optStr(t.rewardType),
      actionLabel: optStr(t.actionLabel),
    };
  });
}

export function decodeTaskGroups(raw: unknown): TaskGroupProgress[] {
  return list(raw).filter(isObj).map((g) => {
    const group = isObj(g.group) ? g.group : {};
    return {
      group: { id: str(group.id), name: str(group.name), description: optStr(group.description) },
      requiredTaskCount: optInt(g.requiredTaskCount),
      totalTasks: int(g.totalTasks),
      completedCount: int(g.completedCount),
      allCompleted: g.allCompleted === true,
      rewards: Array.isArray(g.rewards)
        ? g.rewards.filter(isObj).map((r) => ({ displayRewardText: optStr(r.displayRewardText), rewardType: optStr(r.rewardType) }))
        : null,
    };
  });
}

export interface TaskView {
  viewToken: string | null;
  requiredViewSeconds: number;
}

export function decodeTaskView(raw: unknown): TaskView {
  const v = isObj(raw) ? raw : {};
  return { viewToken: optStr(v.viewToken) || null, requiredViewSeconds: int(v.requiredViewSeconds) };
}

export interface MilestoneRule {
  id: string;
  title: string;
  description: string | null;
  threshold: number;
  rewardText: string;
  currentMilestoneProgress: number;
  completedMilestones: number;
  packageQualifiedInvited: number;
}

export interface InvitedUser {
  id: string;
  nickname: string;
  appliedAt: string | null;
  status: string;
  emailVerifiedAt: string | null;
  packagePurchaseQualifiedCount: number;
}

export interface Referrals {
  totalInvited: number;
  qualifiedInvited: number;
  packageQualifiedInvited: number;
  milestoneRules: MilestoneRule[];
  invited: InvitedUser[];
}

export function decodeReferralCode(raw: unknown): string | null {
  return isObj(raw) ? optStr(raw.code) || null : null;
}

export function decodeReferrals(raw: unknown): Referrals {
  const r = isObj(raw) ? raw : {};
  return {
    totalInvited: int(r.totalInvited),
    qualifiedInvited: int(r.qualifiedInvited),
    packageQualifiedInvited: int(r.packageQualifiedInvited),
    milestoneRules: list(r.milestoneRules).filter(isObj).map((m) => ({
      id: str(m.id),
      title: str(m.title) || 'Referral Milestone',
      description: optStr(m.description),
      threshold: int(m.threshold),
      rewardText: str(m.rewardText),
      currentMilestoneProgress: int(m.currentMilestoneProgress),
      completedMilestones: int(m.completedMilestones),
      packageQualifiedInvited: int(m.packageQualifiedInvited),
    })),
    invited: list(r.invited).filter(isObj).map((i) => ({
      id: str(i.id),
      nickname: (isObj(i.invitedUser) && str(i.invitedUser.nickname)) || 'User',
      appliedAt: optStr(i.appliedAt),
      status: str(i.status),
      emailVerifiedAt: optStr(i.emailVerifiedAt),
      packagePurchaseQualifiedCount: int(i.packagePurchaseQualifiedCount),
    })),
  };
}
