// Dashboard, earning status, tasks, referrals and tap sessions.
import { count, flag, id, list, record, response, text } from '../decode';
import type { JsonObject } from '../json';
import { userBoostMembers, userPackageMembers } from '../responses';
import { optional, segment, operations, type Id } from './common';

export interface TapSessionStart {
  mode: string;
  userPackageId?: Id | null;
  clientSessionId: string;
  appPlatform: string;
}

/** One batch of taps as the earning screen builds it and the service takes it. */
export interface TapBatch {
  clientBatchId: string;
  rawTapCount: number;
  declaredFingerCount: number;
  clientStartedAt: string;
  clientEndedAt: string;
  clientDurationMs: number;
}

const pointsRecord = record({ available: text, totalEarned: text, earnedToday: text });
export type PointsRecord = NonNullable<ReturnType<typeof pointsRecord>>;

const packageRecord = record({ ...userPackageMembers, maturesAt: text });
export type PackageRecord = NonNullable<ReturnType<typeof packageRecord>>;

const boostRecord = record(userBoostMembers);
export type BoostRecord = NonNullable<ReturnType<typeof boostRecord>>;

/** The hub of the signed-in frame, polled by the shell and read by several screens. */
export const decodeDashboard = response('dashboard', {
  points: pointsRecord,
  pointsByMode: record({ free: pointsRecord, premium: pointsRecord }),
  tasks: record({ completedTotal: count }),
  statistics: record({
    totalReferrals: count,
    totalPackageEarnedUsdt: text,
    totalPackageSpentUsdt: text,
    accountCreatedAt: text,
  }),
  freeMode: record({ isEnabled: flag, dailyHits: text, remainingDailyHits: text }),
  premium: record({ remainingDailyHits: text, remainingTotalHits: text, activePackage: packageRecord }),
  activeBoosts: list(boostRecord),
  profile: record({ nickname: text }),
});
export type Dashboard = ReturnType<typeof decodeDashboard>;

export const decodeTapSession = response('tap session', { id, mode: text });
export type TapSessionResponse = ReturnType<typeof decodeTapSession>;

export const decodeTapBatch = response('tap batch', {
  packageCompleted: flag,
  remainingDailyHits: text,
  remainingTotalHits: text,
});
export type TapBatchResponse = ReturnType<typeof decodeTapBatch>;

const taskRecord = record({
  id,
  title: text,
  description: text,
  linkUrl: text,
  isRepeatable: flag,
  latestClaim: record({ id, claimedAt: text }),
  cooldownRemainingSeconds: count,
  claimableNow: flag,
  displayRewardText: text,
  rewardType: text,
  actionLabel: text,
});
export type TaskRecord = NonNullable<ReturnType<typeof taskRecord>>;

/** The tasks on offer: a bare list, or one wrapped in `items`. */
export function decodeTasks(value: unknown): TaskRecord[] {
  return list(taskRecord, { wrapped: true })(value, 'tasks');
}

const taskGroupRecord = record({
  group: record({ id, name: text, description: text }),
  requiredTaskCount: count,
  totalTasks: count,
  completedCount: count,
  allCompleted: flag,
  rewards: list(record({ displayRewardText: text, rewardType: text })),
});
export type TaskGroupRecord = NonNullable<ReturnType<typeof taskGroupRecord>>;

/** The user's progress in each task group: a bare list, or one wrapped in `items`. */
export function decodeTaskGroups(value: unknown): TaskGroupRecord[] {
  return list(taskGroupRecord, { wrapped: true })(value, 'task groups');
}

export const decodeTaskView = response('task view', { viewToken: text, requiredViewSeconds: count });
export type TaskViewResponse = ReturnType<typeof decodeTaskView>;

export const decodeReferralCode = response('referral code', { code: text });
export type ReferralCodeResponse = ReturnType<typeof decodeReferralCode>;

const milestoneRecord = record({
  id,
  title: text,
  description: text,
  threshold: count,
  rewardText: text,
  currentMilestoneProgress: count,
  completedMilestones: count,
  packageQualifiedInvited: count,
});
const invitedRecord = record({
  id,
  invitedUser: record({ nickname: text }),
  appliedAt: text,
  status: text,
  emailVerifiedAt: text,
  packagePurchaseQualifiedCount: count,
});
export type MilestoneRecord = NonNullable<ReturnType<typeof milestoneRecord>>;
export type InvitedRecord = NonNullable<ReturnType<typeof invitedRecord>>;

export const decodeReferrals = response('referrals', {
  totalInvited: count,
  qualifiedInvited: count,
  packageQualifiedInvited: count,
  milestoneRules: list(milestoneRecord),
  invited: list(invitedRecord),
});
export type ReferralsResponse = ReturnType<typeof decodeReferrals>;

export const earningOperations = operations({
  async dashboard(): Promise<Dashboard> {
    return decodeDashboard(await this.request('/me/dashboard'));
  },

  freeModeStatus(): Promise<JsonObject> {
    return this.request('/me/free-mode/status');
  },

  activePackage(): Promise<JsonObject | null> {
    return this.request('/me/packages/active');
  },

  packageHistory(): Promise<unknown> {
    return this.request('/me/packages');
  },

  activeBoosts(): Promise<unknown> {
    return this.request('/me/boosts/active');
  },

  boostHistory(): Promise<unknown> {
    return this.request('/me/boosts');
  },

  async tasks(): Promise<TaskRecord[]> {
    return decodeTasks(await this.request('/tasks'));
  },

  async taskGroupProgress(): Promise<TaskGroupRecord[]> {
    return decodeTaskGroups(await this.request('/me/task-groups'));
  },

  async startTaskView(taskId: Id): Promise<TaskViewResponse> {
    return decodeTaskView(await this.request(`/tasks/${segment(taskId)}/view`, { method: 'POST', body: {} }));
  },

  /** The answer is not read. */
  claimTask(taskId: Id, args: { viewToken?: string | null } = {}): Promise<unknown> {
    return this.request(`/tasks/${segment(taskId)}/claim`, { method: 'POST', body: { viewToken: optional(args.viewToken) } });
  },

  async referralCode(): Promise<ReferralCodeResponse> {
    return decodeReferralCode(await this.request('/me/referral-code'));
  },

  async referrals(): Promise<ReferralsResponse> {
    return decodeReferrals(await this.request('/me/referrals'));
  },

  async startTapSession({ mode, userPackageId, clientSessionId, appPlatform }: TapSessionStart): Promise<TapSessionResponse> {
    const body = { mode, userPackageId: optional(userPackageId), clientSessionId, appPlatform };
    return decodeTapSession(await this.request('/tap/sessions', { method: 'POST', body }));
  },

  async submitTapBatch(sessionId: Id, batch: TapBatch): Promise<TapBatchResponse> {
    const body = {
      clientBatchId: batch.clientBatchId,
      rawTapCount: batch.rawTapCount,
      declaredFingerCount: batch.declaredFingerCount,
      clientStartedAt: batch.clientStartedAt,
      clientEndedAt: batch.clientEndedAt,
      clientDurationMs: batch.clientDurationMs,
    };
    return decodeTapBatch(await this.request(`/tap/sessions/${segment(sessionId)}/batches`, { method: 'POST', body }));
  },
});
