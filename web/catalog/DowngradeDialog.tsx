// The last word before a downgrade: it cannot be undone and burns the package's profit.
import { useRef } from 'react';
import { TriangleAlert, X } from 'lucide-react';
import { useDialogFocus } from '../shell';

export interface PendingDowngrade {
  packageKey: string;
  packageName: string;
  customAmount?: number;
}

export function DowngradeDialog({ pending, busy, onClose, onConfirm }: { pending: PendingDowngrade; busy: boolean; onClose(): void; onConfirm(): void }) {
  const dialog = useRef<HTMLDivElement>(null);
  useDialogFocus(dialog, () => {
    if (!busy) onClose();
  });
  return (
    <div className="dialog-backdrop">
      <div ref={dialog} className="dialog card" role="dialog" aria-modal="true" aria-labelledby="downgrade-title" aria-describedby="downgrade-text" tabIndex={-1}>
        <button type="button" className="icon-button dialog__close" aria-label="Close confirmation" disabled={busy} onClick={onClose}>
          <X size={18} aria-hidden />
        </button>
        <span className="dialog__icon dialog__icon--danger">
          <TriangleAlert size={28} aria-hidden />
        </span>
        <h2 id="downgrade-title" className="dialog__title">
          Confirm downgrade
        </h2>
        <p id="downgrade-text" className="dialog__message">
          You are about to downgrade to {pending.packageName}. This action is not reversible. Your current package taps and package profit will be
          reset to zero, and any package profit already earned will be burned. A refund withdrawal request will be created only for the package
          value difference.
        </p>
        <div className="dialog__actions">
          <button type="button" className="button button--secondary" disabled={busy} onClick={onClose}>
            Cancel
          </button>
          <button type="button" className="button catalog-button--danger" disabled={busy} onClick={onConfirm}>
            {busy ? 'Downgrading...' : 'Confirm Downgrade'}
          </button>
        </div>
      </div>
    </div>
  );
}
