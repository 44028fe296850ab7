// Copy to the clipboard and mark the copied item for a moment; a failed write shows nothing.
import { useCallback, useEffect, useRef, useState } from 'react';

export const COPIED_MARK_MS = 1800;

export function useCopyMark<Item extends string>() {
  const [copied, setCopied] = useState<Item | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  const copy = useCallback(async (item: Item, text: string) => {
    try {
      await navigator.clipboard.writeText(text);
    } catch {
      return;
    }
    clearTimeout(timer.current);
    setCopied(item);
    timer.current = setTimeout(() => setCopied(null), COPIED_MARK_MS);
  }, []);
  return { copied, copy };
}
