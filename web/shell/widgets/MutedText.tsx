import type { ReactNode } from 'react';

export function MutedText({ children }: { children?: ReactNode }) {
  return <p className="muted-text">{children}</p>;
}
