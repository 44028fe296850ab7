// Public content that needs no session.
import {
  decodeCmsEntries,
  decodeCommunityStats,
  decodeMaintenanceStatus,
  decodePublicSettings,
  type CmsEntry,
  type CommunityStatsResponse,
  type MaintenanceStatus,
  type PublicSetting,
} from '../responses';
import type { JsonObject } from '../types';
import { segment, type Operations } from './common';

export interface Agreement extends JsonObject {
  key: string;
  title: string;
  content: string;
  displayUpdatedDate?: string | null;
  updatedAt?: string;
}

export interface AgreementResponse extends JsonObject {
  agreement: Agreement;
}

export interface CmsQuery {
  locale?: string | null;
  keys?: readonly string[] | null;
}

export interface PublicContentOperations {
  currentAgreement(): Promise<AgreementResponse>;
  publicAgreement(key: string): Promise<AgreementResponse>;
  publicCmsEntries(query?: CmsQuery): Promise<CmsEntry[]>;
  maintenanceStatus(): Promise<MaintenanceStatus>;
  publicSettings(): Promise<PublicSetting[]>;
  publicCommunityStats(): Promise<CommunityStatsResponse>;
}

export const publicContentOperations: Operations<PublicContentOperations> = {
  currentAgreement() {
    return this.request('/public/agreement/current', { auth: false });
  },
  publicAgreement(key) {
    return this.request(`/public/agreement/${segment(key)}`, { auth: false });
  },
  async publicCmsEntries({ locale, keys } = {}) {
    const query = this.query({ locale, keys: keys && keys.length > 0 ? keys.join(',') : undefined });
    return decodeCmsEntries(await this.request(`/public/cms${query}`, { auth: false }));
  },
  async maintenanceStatus() {
    return decodeMaintenanceStatus(await this.request('/public/maintenance', { auth: false }));
  },
  async publicSettings() {
    return decodePublicSettings(await this.request('/public/settings', { auth: false }));
  },
  async publicCommunityStats() {
    return decodeCommunityStats(await this.request('/public/community/stats', { auth: false }));
  },
};
