// The strips shown at the top of every page, stacked in one place so they never cover each other.
import type { ReactNode } from 'react';

export function TopStrips({ children }: { children: ReactNode }) {
  return <div className="top-strips">{children}</div>;
}
