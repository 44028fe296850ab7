// Query keys and options of the information documents. The public page and the tab of one
// document share one cache entry; the terms entry is also the registration page's.
import { queryOptions } from '@tanstack/react-query';
import type { AgreementResponse, CmsQuery } from '../client/operations/publicContent';
import type { CmsEntry } from '../client/responses';
import { CMS_KEYS, type AgreementDocument, type CmsDocument } from './infoDocuments';

export interface InfoClient {
  publicCmsEntries(query?: CmsQuery): Promise<CmsEntry[]>;
  currentAgreement(): Promise<AgreementResponse>;
  publicAgreement(key: string): Promise<AgreementResponse>;
}

const LOCALE = 'en';

// Fetched once per visit in practice: no refetch on focus, one retry.
const DOCUMENT_CACHE = { staleTime: 600_000, gcTime: 1_800_000, retry: 1, refetchOnWindowFocus: false } as const;

export const infoKeys = {
  cms: (document: CmsDocument) => ['public-cms', CMS_KEYS[document], LOCALE] as const,
  agreement: (document: AgreementDocument) => ['public-agreement', document === 'terms' ? 'current' : 'privacy_policy'] as const,
};

export function cmsEntryQueryOptions(client: InfoClient, document: CmsDocument) {
  return queryOptions({
    queryKey: infoKeys.cms(document),
    queryFn: async (): Promise<CmsEntry | null> => {
      const entries = await client.publicCmsEntries({ locale: LOCALE, keys: [CMS_KEYS[document]] });
      return (Array.isArray(entries) ? entries[0] : null) ?? null;
    },
    ...DOCUMENT_CACHE,
  });
}

export function agreementQueryOptions(client: InfoClient, document: AgreementDocument) {
  return queryOptions({
    queryKey: infoKeys.agreement(document),
    queryFn: () => (document === 'terms' ? client.currentAgreement() : client.publicAgreement('privacy_policy')),
    ...DOCUMENT_CACHE,
  });
}
