// Public content that needs no session: agreements, the content store, maintenance,
// public settings and the community's public figures.
import { count, flag, list, record, response, ResponseShapeError, text, type Reader } from '../decode';
import type { JsonObject } from '../json';
import { segment, operations } from './common';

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

/** One content-store entry. */
export interface CmsEntry {
  key: string;
  title?: string;
  content?: string;
}

const cmsEntry = (value: unknown, where: string) => {
  const entry = record({ key: text, title: text, content: text })(value, where);
  if (entry && entry.key === undefined) throw new ResponseShapeError(`${where}.key`, 'a text');
  return entry as CmsEntry | undefined;
};

/** Content-store entries: a bare list, or one wrapped in `items`. */
export function decodeCmsEntries(value: unknown): CmsEntry[] {
  return list(cmsEntry, { wrapped: true })(value, 'content entries');
}

export const decodeMaintenanceStatus = response('maintenance status', { enabled: flag, message: text });
export type MaintenanceStatus = ReturnType<typeof decodeMaintenanceStatus>;

export const decodeCommunityStats = response('community stats', { usersTotal: count, onlineNow: count, showUsersTotal: flag, showOnlineNow: flag });
export type CommunityStatsResponse = ReturnType<typeof decodeCommunityStats>;

/** One public setting; `valueJson` is any JSON value, read by the setting's user. */
export interface PublicSetting {
  key: string;
  valueJson: unknown;
}

/** The public settings: a bare list, or one wrapped in `items`; entries without a key are left out. */
export function decodePublicSettings(value: unknown): PublicSetting[] {
  const entry: Reader<PublicSetting | undefined> = (item, where) => {
    const read = record({ key: text })(item, where);
    return read?.key === undefined ? undefined : { key: read.key, valueJson: (item as { valueJson?: unknown }).valueJson ?? null };
  };
  return list(entry, { wrapped: true })(value, 'public settings');
}

export const publicContentOperations = operations({
  currentAgreement(): Promise<AgreementResponse> {
    return this.request('/public/agreement/current', { auth: false });
  },

  publicAgreement(key: string): Promise<AgreementResponse> {
    return this.request(`/public/agreement/${segment(key)}`, { auth: false });
  },

  async publicCmsEntries({ locale, keys }: CmsQuery = {}): Promise<CmsEntry[]> {
    const query = this.query({ locale, keys: keys && keys.length > 0 ? keys.join(',') : undefined });
    return decodeCmsEntries(await this.request(`/public/cms${query}`, { auth: false }));
  },

  async maintenanceStatus(): Promise<MaintenanceStatus> {
    return decodeMaintenanceStatus(await this.request('/public/maintenance', { auth: false }));
  },

  async publicSettings(): Promise<PublicSetting[]> {
    return decodePublicSettings(await this.request('/public/settings', { auth: false }));
  },

  async publicCommunityStats(): Promise<CommunityStatsResponse> {
    return decodeCommunityStats(await this.request('/public/community/stats', { auth: false }));
  },
});
