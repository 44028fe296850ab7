// Dashboard, earning status, tasks, referrals and tap sessions.
import { decodeDashboard, decodeTapBatch, decodeTapSession, type Dashboard, type TapBatchResponse, type TapSessionResponse } from '../responses';
import type { JsonObject } from '../types';
import { optional, type Id, type Operations } from './common';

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
  tasks(): Promise<unknown>;
  taskGroupProgress(): Promise<unknown>;
  startTaskView(taskId: Id): Promise<JsonObject>;
  claimTask(taskId: Id, args?: { viewToken?: string | null }): Promise<JsonObject>;
  referralCode(): Promise<JsonObject>;
  referrals(): Promise<unknown>;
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
  tasks() {
    return this.request('/tasks');
  },
  taskGroupProgress() {
    return this.request('/me/task-groups');
  },
  startTaskView(taskId) {
    return this.request(`/tasks/${taskId}/view`, { method: 'POST', body: {} });
  },
  claimTask(taskId, args = {}) {
    return this.request(`/tasks/${taskId}/claim`, { method: 'POST', body: { viewToken: optional(args.viewToken) } });
  },
  referralCode() {
    return this.request('/me/referral-code');
  },
  referrals() {
    return this.request('/me/referrals');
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
    return decodeTapBatch(await this.request(`/tap/sessions/${sessionId}/batches`, { method: 'POST', body }));
  },
};
