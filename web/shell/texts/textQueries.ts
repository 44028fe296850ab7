// Query keys, fetchers and cache settings of the two text lookups.
import { queryOptions } from '@tanstack/react-query';
import type { RavelbloomClient } from '../../client/RavelbloomClient';
import type { CmsEntry } from '../../client';
import { shellTextKeys } from './dictionaries';
import { entriesToTexts } from './placeholders';
import type { ScreenTexts } from './screenTexts';

export const TEXT_LOCALE = 'en';
const SLICE_SIZE = 30;

export const textQueryKeys = {
  screen: (screen: string, locale: string = TEXT_LOCALE) => ['public-cms', 'web-screen-texts', screen, locale] as const,
  app: (locale: string = TEXT_LOCALE) => ['public-cms', 'web-app-texts', locale] as const,
};

type CmsClient = Pick<RavelbloomClient, 'publicCmsEntries'>;

/** Fetches one screen's texts in slices of 30 keys, one request after another. */
export async function fetchScreenTexts(client: CmsClient, texts: ScreenTexts, locale: string): Promise<Record<string, string>> {
  const { keys } = texts;
  const entries: CmsEntry[] = [];
  for (let start = 0; start < keys.length; start += SLICE_SIZE) {
    entries.push(...(await client.publicCmsEntries({ locale, keys: keys.slice(start, start + SLICE_SIZE) })));
  }
  return entriesToTexts(entries);
}

export async function fetchShellTexts(client: CmsClient, locale: string): Promise<Record<string, string>> {
  return entriesToTexts(await client.publicCmsEntries({ locale, keys: [...shellTextKeys] }));
}

export function screenTextsQueryOptions(client: CmsClient, texts: ScreenTexts, locale: string = TEXT_LOCALE) {
  return queryOptions({
    queryKey: textQueryKeys.screen(texts.screen, locale),
    queryFn: () => fetchScreenTexts(client, texts, locale),
    staleTime: 60_000,
    gcTime: 1_800_000,
    refetchInterval: 120_000,
    refetchOnWindowFocus: true,
    retry: 1,
  });
}

export function appTextsQueryOptions(client: CmsClient, locale: string = TEXT_LOCALE) {
  return queryOptions({
    queryKey: textQueryKeys.app(locale),
    queryFn: () => fetchShellTexts(client, locale),
    staleTime: 600_000,
    gcTime: 1_800_000,
    refetchOnWindowFocus: false,
    retry: 1,
  });
}
