import { Copy } from 'lucide-react';
import { useEffect, useState } from 'react';

export const COPIED_MS = 1600;

/** Whole when at most 18 characters, else the first 10, "..." and the last 8. */
export function shortTxHash(value: string): string {
  return value.length <= 18 ? value : `${value.slice(0, 10)}...${value.slice(-8)}`;
}

export function TxHashCopyButton({ value }: { value: string }) {
  const [copied, setCopied] = useState(false);
  useEffect(() => {
    if (!copied) return undefined;
    const timer = setTimeout(() => setCopied(false), COPIED_MS);
    return () => clearTimeout(timer);
  }, [copied]);

  const copy = async () => {
    const clipboard = globalThis.navigator?.clipboard;
    if (!clipboard) return;
    try {
      await clipboard.writeText(value);
      setCopied(true);
    } catch {
      // A refused copy is not reported as copied.
    }
  };

  return (
    <button type="button" className="tx-hash-button" title="Copy full transaction hash" aria-label={`Copy full transaction hash ${value}`} onClick={copy}>
      <span className="tx-hash-button__text">{copied ? 'Copied' : shortTxHash(value)}</span>
      <Copy size={14} aria-hidden />
    </button>
  );
}
