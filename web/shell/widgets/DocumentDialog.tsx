import { useId, useRef, type ReactNode } from 'react';
import { X } from 'lucide-react';
import { useDialogFocus } from './useDialogFocus';

/** A document read over the page: its title, its scrolling content, and two ways to close. */
export function DocumentDialog({ title, onClose, children }: { title: string; onClose(): void; children?: ReactNode }) {
  const dialog = useRef<HTMLDivElement>(null);
  const titleId = useId();
  useDialogFocus(dialog, onClose);
  return (
    <div className="dialog-backdrop">
      <div ref={dialog} className="dialog card document-dialog" role="dialog" aria-modal="true" aria-labelledby={titleId} tabIndex={-1}>
        <div className="document-dialog__header">
          <h2 id={titleId} className="document-dialog__title">
            {title}
          </h2>
          <button type="button" className="icon-button" aria-label="Close document" onClick={onClose}>
            <X size={18} aria-hidden />
          </button>
        </div>
        <div className="document-dialog__body">{children}</div>
        <div className="dialog__actions document-dialog__actions">
          <button type="button" className="button button--secondary" onClick={onClose}>
            Close
          </button>
        </div>
      </div>
    </div>
  );
}
