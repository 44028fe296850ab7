import { useQuery } from '@tanstack/react-query';
import { useInfoClient } from './useInfoClient';
import { agreementQueryOptions, cmsEntryQueryOptions } from './keys';
import type { AgreementDocument, CmsDocument } from './infoDocuments';

export function useCmsDocument(document: CmsDocument) {
  return useQuery(cmsEntryQueryOptions(useInfoClient(), document));
}

export function useAgreementDocument(document: AgreementDocument) {
  return useQuery(agreementQueryOptions(useInfoClient(), document));
}
