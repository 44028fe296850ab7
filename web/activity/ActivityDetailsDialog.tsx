// One record in full, over the screen; a press outside the panel, Escape or the close button closes it.
import { useEffect, useRef } from 'react';
import { X } from 'lucide-react';
import { formatDateTime } from '../shell';
import { ActivityIcon } from './ActivityIcon';
import { activityTone, normaliseTitle, typeLabel } from './activityRules';
import type { ActivityRecord } from './queries';
import { TxHashCopyButton } from '../payments';

export function ActivityDetailsDialog({ record, onClose }: { record: ActivityRecord; onClose(): void }) {
  const panel = useRef<HTMLDivElement>(null);
  const closeButton = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    const previous = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    closeButton.current?.focus();
    return () => previous?.focus();
  }, []);
  const type = record.type || 'activity';
  const tone = activityTone(type, record.direction);
  const description = record.description.trim();

  const onKeyDown = (event: React.KeyboardEvent) => {
    if (event.key === 'Escape') {
      event.stopPropagation();
      onClose();
      return;
    }
    if (event.key !== 'Tab' || !panel.current) return;
    // Focus cycles inside the panel while it is open.
    const focusable = [...panel.current.querySelectorAll<HTMLElement>('button, [href], input, [tabindex]:not([tabindex="-1"])')].filter((n) => !n.hasAttribute('disabled'));
    if (focusable.length === 0) return;
    const first = focusable[0];
    const last = focusable[focusable.length - 1];
    if (event.shiftKey && document.activeElement === first) {
      event.preventDefault();
      last.focus();
    } else if (!event.shiftKey && document.activeElement === last) {
      event.preventDefault();
      first.focus();
    }
  };

  return (
    <div
      className="dialog-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div ref={panel} className="dialog card activity-details" role="dialog" aria-modal="true" aria-labelledby="activity-details-title" onKeyDown={onKeyDown}>
        <div className="activity-details__head">
          <ActivityIcon type={type} direction={record.direction} />
          <div className="activity-details__heading">
            <h2 id="activity-details-title" className="activity-details__title">
              {normaliseTitle(record.title)}
            </h2>
            <p className="muted-label">{formatDateTime(record.createdAt)}</p>
          </div>
          <button ref={closeButton} type="button" className="icon-button" aria-label="Close activity details" onClick={onClose}>
            <X size={18} aria-hidden />
          </button>
        </div>
        <dl className="activity-details__rows">
          <div>
            <dt>Type</dt>
            <dd>{typeLabel(type)}</dd>
          </div>
          {record.amountText && (
            <div>
              <dt>Amount</dt>
              <dd className={`activity-amount activity-tone--${tone}`}>{record.amountText}</dd>
            </div>
          )}
          {record.txHash && (
            <div>
              <dt>Transaction</dt>
              <dd>
                <TxHashCopyButton value={record.txHash} />
              </dd>
            </div>
          )}
          <div>
            <dt>Description</dt>
            <dd>{description || 'No extra details.'}</dd>
          </div>
        </dl>
      </div>
    </div>
  );
}
