// One withdrawable source with its request button.
import { useId } from 'react';

export interface WithdrawalSourceCardProps {
  title: string;
  description: string;
  eligible: boolean;
  disabled: boolean;
  withdrawalFeeEnabled?: boolean;
  withdrawalFeeUsdt?: string;
  onCreate(): void;
}

export function WithdrawalSourceCard({
  title,
  description,
  eligible,
  disabled,
  withdrawalFeeEnabled = false,
  withdrawalFeeUsdt = '0',
  onCreate,
}: WithdrawalSourceCardProps) {
  const titleId = useId();
  const label = !eligible ? 'Not Eligible Yet' : withdrawalFeeEnabled ? 'Pay Fee & Create Withdrawal' : 'Create Withdrawal';
  return (
    <article className="withdrawal-source" aria-labelledby={titleId}>
      <div className="withdrawal-source__head">
        <div>
          <h3 id={titleId} className="withdrawal-source__title">
            {title}
          </h3>
          <p className="muted-text">{description}</p>
        </div>
        <span className={eligible ? 'status-pill status-pill--primary' : 'status-pill'}>{eligible ? 'Eligible' : 'Locked'}</span>
      </div>
      {withdrawalFeeEnabled && eligible && <p className="withdrawal-source__fee">Withdrawal fee: {withdrawalFeeUsdt} USDT</p>}
      <button type="button" className={eligible ? 'button button--primary' : 'button button--secondary'} disabled={disabled} onClick={onCreate}>
        {label}
      </button>
    </article>
  );
}
