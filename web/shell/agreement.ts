// The user agreement and privacy policy lookups, shared by the registration
// page and the terms and privacy pages and tabs (one cache entry per document).
import { queryOptions, useQuery } from '@tanstack/react-query';
import type { RavelbloomClient } from '../client/RavelbloomClient';
import { useClient } from './services';

export const agreementKeys = {
  agreement: (key: 'current' | 'privacy_policy') => ['public-agreement', key] as const,
};

const AGREEMENT_CACHE = { staleTime: 600_000, gcTime: 1_800_000, retry: 1 } as const;

/** The current agreement as the registration page reads it (refetched on focus). */
export function currentAgreementQueryOptions(client: Pick<RavelbloomClient, 'currentAgreement'>) {
  return queryOptions({
    queryKey: agreementKeys.agreement('current'),
    queryFn: () => client.currentAgreement(),
    ...AGREEMENT_CACHE,
  });
}

export function privacyAgreementQueryOptions(client: Pick<RavelbloomClient, 'publicAgreement'>) {
  return queryOptions({
    queryKey: agreementKeys.agreement('privacy_policy'),
    queryFn: () => client.publicAgreement('privacy_policy'),
    ...AGREEMENT_CACHE,
    refetchOnWindowFocus: false,
  });
}

export function useTermsAgreement() {
  return useQuery({ ...currentAgreementQueryOptions(useClient()), refetchOnWindowFocus: false });
}

export function usePrivacyAgreement() {
  return useQuery(privacyAgreementQueryOptions(useClient()));
}

export interface AgreementDates {
  displayUpdatedDate?: string | null;
  updatedAt?: string | null;
}

/**
 * The agreement's update date in the locale's short form. A display date is a
 * calendar date and is shown as such, whatever the time zone.
 */
export function formatAgreementUpdatedDate(agreement: AgreementDates, locale?: string): string {
  if (agreement.displayUpdatedDate) {
    const [year, month, day] = agreement.displayUpdatedDate.split('-').map(Number);
    return new Date(year, month - 1, day).toLocaleDateString(locale);
  }
  return new Date(agreement.updatedAt ?? '').toLocaleDateString(locale);
}
