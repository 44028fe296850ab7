// A modal keeps the keyboard inside: focus moves in when it opens, Tab and
// Shift+Tab cycle through its controls, Escape closes it, and focus returns to
// where it was when it closes.
import { useEffect, useRef, type RefObject } from 'react';

const FOCUSABLE = 'a[href], button:not([disabled]), input:not([disabled]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])';

// Open dialogs, innermost last: only the innermost one holds on to focus.
const openDialogs: HTMLElement[] = [];

function focusables(container: HTMLElement): HTMLElement[] {
  return Array.from(container.querySelectorAll<HTMLElement>(FOCUSABLE));
}

export function useDialogFocus(containerRef: RefObject<HTMLElement | null>, onEscape: () => void): void {
  const escapeRef = useRef(onEscape);
  useEffect(() => {
    escapeRef.current = onEscape;
  });

  useEffect(() => {
    const container = containerRef.current;
    if (!container) return undefined;
    const previous = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    openDialogs.push(container);
    if (!container.contains(document.activeElement)) (focusables(container)[0] ?? container).focus();

    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        event.stopPropagation();
        escapeRef.current();
        return;
      }
      if (event.key !== 'Tab') return;
      const items = focusables(container);
      if (items.length === 0) {
        event.preventDefault();
        container.focus();
        return;
      }
      const first = items[0];
      const last = items[items.length - 1];
      const active = document.activeElement;
      // From the dialog itself (focused when it opened without a control ready) Tab enters at either end.
      const offControls = active === container || !container.contains(active);
      if (event.shiftKey && (active === first || offControls)) {
        event.preventDefault();
        last.focus();
      } else if (!event.shiftKey && (active === last || offControls)) {
        event.preventDefault();
        first.focus();
      }
    };
    // Focus that leaves by other means (a click on the backdrop) is brought back.
    const onFocusIn = (event: FocusEvent) => {
      if (openDialogs[openDialogs.length - 1] !== container) return;
      if (event.target instanceof Node && !container.contains(event.target)) (focusables(container)[0] ?? container).focus();
    };
    container.addEventListener('keydown', onKeyDown);
    document.addEventListener('focusin', onFocusIn);
    return () => {
      container.removeEventListener('keydown', onKeyDown);
      document.removeEventListener('focusin', onFocusIn);
      openDialogs.splice(openDialogs.indexOf(container), 1);
      if (previous && previous.isConnected) previous.focus();
    };
  }, [containerRef]);
}
