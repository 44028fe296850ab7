import { useQuery } from '@tanstack/react-query';
import { useClient } from '../shell';
import { usePrivacyAgreement, useTermsAgreement } from '../shell/agreement';
import { cmsEntryQueryOptions } from './keys';
import type { AgreementDocument, CmsDocument } from './infoDocuments';

export function useCmsDocument(document: CmsDocument) {
  return useQuery(cmsEntryQueryOptions(useClient(), document));
}

const AGREEMENT_LOOKUPS = { terms: useTermsAgreement, privacy: usePrivacyAgreement };

export function useAgreementDocument(document: AgreementDocument) {
  return AGREEMENT_LOOKUPS[document]();
}
