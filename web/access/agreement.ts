// The user agreement and privacy policy lookups, shared by the registration
// page and the public terms and privacy pages.
import { useQuery } from '@tanstack/react-query';
import { apiClient } from '../client/apiClient';

const AGREEMENT_CACHE = { staleTime: 600_000, gcTime: 1_800_000, retry: 1 } as const;

export const currentAgreementQueryKey = ['public-agreement', 'current'] as const;
export const privacyAgreementQueryKey = ['public-agreement', 'privacy_policy'] as const;

/** The current agreement as the registration page reads it (refetched on focus). */
export const currentAgreementQueryOptions = {
  queryKey: currentAgreementQueryKey,
  queryFn: () => apiClient.currentAgreement(),
  ...AGREEMENT_CACHE,
};

export function useTermsAgreement() {
  return useQuery({ ...currentAgreementQueryOptions, refetchOnWindowFocus: false });
}

export function usePrivacyAgreement() {
  return useQuery({
    queryKey: privacyAgreementQueryKey,
    queryFn: () => apiClient.publicAgreement('privacy_policy'),
    ...AGREEMENT_CACHE,
    refetchOnWindowFocus: false,
  });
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
