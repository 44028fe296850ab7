// The decoded task and referral answers, with the neutral value in every member the service left
// out, as the screens and their rules use them.
import type {
  InvitedRecord,
  MilestoneRecord,
  ReferralsResponse,
  TaskGroupRecord,
  TaskRecord,
  TaskViewResponse,
} from '../client';
import type { TaskGroupProgress } from './groupRules';
import type { TaskItem } from './taskRules';

const whole = (n: number | undefined) => (n === undefined ? 0 : Math.trunc(n));

export function toTaskItem(t: TaskRecord): TaskItem {
  return {
    id: t.id ?? '',
    title: t.title ?? '',
    description: t.description ?? null,
    linkUrl: t.linkUrl ?? '',
    isRepeatable: t.isRepeatable === true,
    latestClaim: t.latestClaim ? { id: t.latestClaim.id ?? '', claimedAt: t.latestClaim.claimedAt ?? '' } : null,
    cooldownRemainingSeconds: whole(t.cooldownRemainingSeconds),
    claimableNow: t.claimableNow === true,
    displayRewardText: t.displayRewardText ?? null,
    rewardType: t.rewardType ?? null,
    actionLabel: t.actionLabel ?? null,
  };
}

export function toGroupProgress(g: TaskGroupRecord): TaskGroupProgress {
  return {
    group: { id: g.group?.id ?? '', name: g.group?.name ?? '', description: g.group?.description ?? null },
    requiredTaskCount: g.requiredTaskCount === undefined ? null : whole(g.requiredTaskCount),
    totalTasks: whole(g.totalTasks),
    completedCount: whole(g.completedCount),
    allCompleted: g.allCompleted === true,
    rewards: g.rewards ?? null,
  };
}

export interface TaskView {
  viewToken: string | null;
  requiredViewSeconds: number;
}

export function toTaskView(v: TaskViewResponse): TaskView {
  return { viewToken: v.viewToken || null, requiredViewSeconds: whole(v.requiredViewSeconds) };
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

function toMilestone(m: MilestoneRecord, index: number): MilestoneRule {
  return {
    id: m.id ?? `milestone-${index}`,
    title: m.title || 'Referral Milestone',
    description: m.description ?? null,
    threshold: whole(m.threshold),
    rewardText: m.rewardText ?? '',
    currentMilestoneProgress: whole(m.currentMilestoneProgress),
    completedMilestones: whole(m.completedMilestones),
    packageQualifiedInvited: whole(m.packageQualifiedInvited),
  };
}

function toInvited(i: InvitedRecord, index: number): InvitedUser {
  return {
    id: i.id ?? `invited-${index}`,
    nickname: i.invitedUser?.nickname || 'User',
    appliedAt: i.appliedAt ?? null,
    status: i.status ?? '',
    emailVerifiedAt: i.emailVerifiedAt ?? null,
    packagePurchaseQualifiedCount: whole(i.packagePurchaseQualifiedCount),
  };
}

export function toReferrals(r: ReferralsResponse): Referrals {
  return {
    totalInvited: whole(r.totalInvited),
    qualifiedInvited: whole(r.qualifiedInvited),
    packageQualifiedInvited: whole(r.packageQualifiedInvited),
    milestoneRules: (r.milestoneRules ?? []).map(toMilestone),
    invited: (r.invited ?? []).map(toInvited),
  };
}
