// The strips at the top of the window (connection, maintenance) keep their own
// space: the layouts that fill the window start below the lowest strip shown,
// through one CSS variable (see shell.css, access.css, gate.css).
import { useLayoutEffect, type RefObject } from 'react';

const TOP_INSET = '--top-strip-inset';
const GAP_PX = 8;
const bottoms = new Map<Element, number>();

function publish(): void {
  const root = document.documentElement;
  if (bottoms.size === 0) root.style.removeProperty(TOP_INSET);
  else root.style.setProperty(TOP_INSET, `${Math.max(...bottoms.values()) + GAP_PX}px`);
}

/** Reserves room down to the strip's bottom while it is shown, and follows its size and its neighbours'. */
export function useTopInset(strip: RefObject<HTMLElement | null>, shown: boolean): void {
  useLayoutEffect(() => {
    const element = strip.current;
    if (!shown || !element) return;
    const measure = () => {
      bottoms.set(element, Math.ceil(element.getBoundingClientRect().bottom));
      publish();
    };
    measure();
    const observer = typeof ResizeObserver === 'function' ? new ResizeObserver(measure) : null;
    observer?.observe(element);
    // A strip appearing above this one moves it down without resizing it; their box grows.
    if (element.parentElement) observer?.observe(element.parentElement);
    return () => {
      observer?.disconnect();
      bottoms.delete(element);
      publish();
    };
  }, [strip, shown]);
}
