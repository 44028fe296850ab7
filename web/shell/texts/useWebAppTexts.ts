import { useCallback } from 'react';
import { useQuery } from '@tanstack/react-query';
import { useServices } from '../services';
import { shellTextDefaults } from './dictionaries';
import { resolveAppText } from './placeholders';
import { appTextsQueryOptions, TEXT_LOCALE } from './textQueries';

const NO_TEXTS: Readonly<Record<string, string>> = Object.freeze({});

/** The main shell's texts: navigation labels and page subtitles. */
export function useWebAppTexts(locale: string = TEXT_LOCALE) {
  const { client } = useServices();
  const query = useQuery(appTextsQueryOptions(client, locale));
  const fetched = query.data ?? NO_TEXTS;
  const t = useCallback((key: string, fallback?: string) => resolveAppText(key, shellTextDefaults, fetched, fallback), [fetched]);
  return { t, query };
}
