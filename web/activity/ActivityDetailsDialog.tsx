// One record in full, over the screen; a press outside the panel, Escape or the close button closes it.
import { useRef } from 'react';
import { X } from 'lucide-react';
import { formatDateTime, useDialogFocus } from '../shell';
import { ActivityIcon } from './ActivityIcon';
import { activityTone, normaliseTitle, typeLabel } from './activityRules';
import type { ActivityRecord } from './queries';
import { TxHashCopyButton } from '../payments';

export function ActivityDetailsDialog({ record, onClose }: { record: ActivityRecord; onClose(): void }) {
  const panel = useRef<HTMLDivElement>(null);
  // The close button is the first control, so it takes the focus on opening.
  useDialogFocus(panel, onClose);
  const type = record.type || 'activity';
  const tone = activityTone(type, record.direction);
  const description = record.description.trim();

  return (
    <div
      className="dialog-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div ref={panel} className="dialog card activity-details" role="dialog" aria-modal="true" aria-labelledby="activity-details-title" tabIndex={-1}>
        <div className="activity-details__head">
          <ActivityIcon type={type} direction={record.direction} />
          <div className="activity-details__heading">
            <h2 id="activity-details-title" className="activity-details__title">
              {normaliseTitle(record.title)}
            </h2>
            <p className="muted-label">{formatDateTime(record.createdAt)}</p>
          </div>
          <button type="button" className="icon-button" aria-label="Close activity details" onClick={onClose}>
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
