// The tasks screen's texts, and the shown-text values of the rules resolved through them.
import { useCallback } from 'react';
import { useWebScreenTexts } from '../shell';
import { tasksTexts } from '../shell/texts/screens/tasksTexts';
import type { ShownText } from './taskRules';

export function useShownText() {
  const { cmsText } = useWebScreenTexts(tasksTexts);
  const show = useCallback((shown: ShownText) => ('text' in shown ? shown.text : cmsText(shown.key, shown.values)), [cmsText]);
  return { cmsText, show };
}
