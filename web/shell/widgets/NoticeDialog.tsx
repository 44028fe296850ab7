import { useRef } from 'react';
import { Package, Wallet, X } from 'lucide-react';
import { useDialogFocus } from './useDialogFocus';

export interface Notice {
  tone: string;
  title: string;
  message: string;
  actionLabel?: string;
  actionTab?: string;
}

export function NoticeDialog({
  notice,
  onClose,
  onNavigate,
}: {
  notice: Notice;
  onClose(): void;
  onNavigate(tab: string): void;
}) {
  const dialog = useRef<HTMLDivElement>(null);
  useDialogFocus(dialog, onClose);
  const success = notice.tone === 'success';
  const Icon = success ? Package : Wallet;
  return (
    <div className="dialog-backdrop">
      <div ref={dialog} className="dialog card" role="dialog" aria-modal="true" aria-labelledby="notice-dialog-title" tabIndex={-1}>
        <button type="button" className="icon-button dialog__close" aria-label="Close notice" onClick={onClose}>
          <X size={18} aria-hidden />
        </button>
        <span className={success ? 'dialog__icon dialog__icon--primary' : 'dialog__icon dialog__icon--danger'}>
          <Icon size={28} aria-hidden />
        </span>
        <h2 id="notice-dialog-title" className="dialog__title">
          {notice.title}
        </h2>
        <p className="dialog__message">{notice.message}</p>
        <div className="dialog__actions">
          {notice.actionLabel && notice.actionTab && (
            <button type="button" className="button button--primary" onClick={() => onNavigate(notice.actionTab as string)}>
              {notice.actionLabel}
            </button>
          )}
          <button type="button" className="button button--secondary" onClick={onClose}>
            Close
          </button>
        </div>
      </div>
    </div>
  );
}
