// Dashboard, earning status, tasks, referrals and tap sessions.
import {
  decodeDashboard,
  decodeReferralCode,
  decodeReferrals,
  decodeTapBatch,
  decodeTapSession,
  decodeTaskGroups,
  decodeTasks,
  decodeTaskView,
  type Dashboard,
  type ReferralCodeResponse,
  type ReferralsResponse,
  type TapBatchResponse,
  type TapSessionResponse,
  type TaskGroupRecord,
  type TaskRecord,
  type TaskViewResponse,
} from '../responses';
import type { JsonObject } from '../types';
import { optional, segment, type Id, type Operations } from './common';

export interface TapSessionStart {
  mode: string;
  userPackageId?: Id | null;
  clientSessionId: string;
  appPlatform: string;
}

export interface TapBatch {
  clientBatchId: string;
  rawTapCount: number;
  declaredFingerCount: number;
  clientStartedAt: string;
  clientEndedAt: string;
  clientDurationMs: number;
}

export interface EarningOperations {
  dashboard(): Promise<Dashboard>;
  freeModeStatus(): Promise<JsonObject>;
  activePackage(): Promise<JsonObject | null>;
  packageHistory(): Promise<unknown>;
  activeBoosts(): Promise<unknown>;
  boostHistory(): Promise<unknown>;
  tasks(): Promise<TaskRecord[]>;
  taskGroupProgress(): Promise<TaskGroupRecord[]>;
  startTaskView(taskId: Id): Promise<TaskViewResponse>;
  /** The answer is not read. */
  claimTask(taskId: Id, args?: { viewToken?: string | null }): Promise<unknown>;
  referralCode(): Promise<ReferralCodeResponse>;
  referrals(): Promise<ReferralsResponse>;
  startTapSession(start: TapSessionStart): Promise<TapSessionResponse>;
  submitTapBatch(sessionId: Id, batch: TapBatch): Promise<TapBatchResponse>;
}

export const earningOperations: Operations<EarningOperations> = {
  async dashboard() {
    return decodeDashboard(await this.request('/me/dashboard'));
  },
  freeModeStatus() {
    return this.request('/me/free-mode/status');
  },
  activePackage() {
    return this.request('/me/packages/active');
  },
  packageHistory() {
    return this.request('/me/packages');
  },
  activeBoosts() {
    return this.request('/me/boosts/active');
  },
  boostHistory() {
    return this.request('/me/boosts');
  },
  async tasks() {
    return decodeTasks(await this.request('/tasks'));
  },
  async taskGroupProgress() {
    return decodeTaskGroups(await this.request('/me/task-groups'));
  },
  async startTaskView(taskId) {
    return decodeTaskView(await this.request(`/tasks/${segment(taskId)}/view`, { method: 'POST', body: {} }));
  },
  claimTask(taskId, args = {}) {
    return this.request(`/tasks/${segment(taskId)}/claim`, { method: 'POST', body: { viewToken: optional(args.viewToken) } });
  },
  async referralCode() {
    return decodeReferralCode(await this.request('/me/referral-code'));
  },
  async referrals() {
    return decodeReferrals(await this.request('/me/referrals'));
  },
  async startTapSession({ mode, userPackageId, clientSessionId, appPlatform }) {
    const body = { mode, userPackageId: optional(userPackageId), clientSessionId, appPlatform };
    return decodeTapSession(await this.request('/tap/sessions', { method: 'POST', body }));
  },
  async submitTapBatch(sessionId, batch) {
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
};
