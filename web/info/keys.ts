// Query keys and options of the help and about documents; the public page and the tab of one
// document share one cache entry. Terms and privacy come from the shared agreement lookups.
import { queryOptions } from '@tanstack/react-query';
import type { RavelbloomClient } from '../client/RavelbloomClient';
import type { CmsEntry } from '../client';
import { CMS_KEYS, type CmsDocument } from './infoDocuments';

const LOCALE = 'en';

export const infoKeys = {
  cms: (document: CmsDocument) => ['public-cms', CMS_KEYS[document], LOCALE] as const,
};

export function cmsEntryQueryOptions(client: Pick<RavelbloomClient, 'publicCmsEntries'>, document: CmsDocument) {
  return queryOptions({
    queryKey: infoKeys.cms(document),
    queryFn: async (): Promise<CmsEntry | null> => (await client.publicCmsEntries({ locale: LOCALE, keys: [CMS_KEYS[document]] }))[0] ?? null,
    // Fetched once per visit in practice: no refetch on focus, one retry.
    staleTime: 600_000,
    gcTime: 1_800_000,
    retry: 1,
    refetchOnWindowFocus: false,
  });
}
