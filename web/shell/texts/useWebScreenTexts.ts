import { useCallback } from 'react';
import { useQuery } from '@tanstack/react-query';
import { useServices } from '../services';
import { resolveScreenText, type TextValues } from './placeholders';
import type { ScreenTexts } from './screenTexts';
import { screenTextsQueryOptions, TEXT_LOCALE } from './textQueries';

const NO_TEXTS: Readonly<Record<string, string>> = Object.freeze({});

/** The texts of one screen: store texts over built-in defaults, by dotted key. */
export function useWebScreenTexts(texts: ScreenTexts, locale: string = TEXT_LOCALE) {
  const { client } = useServices();
  const query = useQuery(screenTextsQueryOptions(client, texts, locale));
  const fetched = query.data ?? NO_TEXTS;
  const cmsText = useCallback(
    (key: string, values?: TextValues) => resolveScreenText(key, texts.defaults, fetched, values),
    [texts, fetched],
  );
  return { cmsText, query };
}
