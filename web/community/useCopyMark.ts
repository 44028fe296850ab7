// Marks the post whose text was just copied for 2000 ms; a second copy starts the 2000 ms again.
import { useCallback, useEffect, useRef, useState } from 'react';

export const COPIED_MS = 2000;

export function useCopiedPost() {
  const [copiedId, setCopiedId] = useState<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  const markCopied = useCallback((id: string) => {
    clearTimeout(timer.current);
    setCopiedId(id);
    timer.current = setTimeout(() => setCopiedId(null), COPIED_MS);
  }, []);
  return { copiedId, markCopied };
}
