import { useRef, useState, type FormEvent } from 'react';
import { useDialogFocus } from '../widgets/useDialogFocus';
import { LockPasswordField } from './LockPasswordField';
import './lock.css';

interface PasswordConfirmDialogProps {
  reason: string;
  error: string | null;
  onSubmit: (password: string) => Promise<void>;
  onCancel: () => void;
}

export function PasswordConfirmDialog({ reason, error, onSubmit, onCancel }: PasswordConfirmDialogProps) {
  const [password, setPassword] = useState('');
  const [submitting, setSubmitting] = useState(false);
  const dialogRef = useRef<HTMLDivElement>(null);
  // Focus starts in the password field and stays in the dialog; Escape cancels like the button.
  useDialogFocus(dialogRef, () => {
    if (!submitting) onCancel();
  });

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (submitting || password === '') return;
    setSubmitting(true);
    try {
      await onSubmit(password);
    } finally {
      setSubmitting(false);
    }
  };

  return (
    <div className="rvb-lock-overlay">
      <div ref={dialogRef} className="rvb-gate-card rvb-lock-card" role="dialog" aria-modal="true" aria-labelledby="rvb-confirm-heading" tabIndex={-1}>
        <h2 id="rvb-confirm-heading">Password Confirmation</h2>
        <p className="rvb-gate-muted">{reason}</p>
        <form className="rvb-lock-form" onSubmit={submit}>
          <LockPasswordField value={password} onChange={setPassword} disabled={submitting} />
          {error ? (
            <p role="alert" className="rvb-lock-danger-box">
              {error}
            </p>
          ) : null}
          <div className="rvb-lock-actions">
            <button type="submit" className="rvb-lock-primary" disabled={submitting || password === ''}>
              {submitting ? 'Confirming...' : 'Confirm'}
            </button>
            <button type="button" className="rvb-lock-secondary" onClick={onCancel} disabled={submitting}>
              Cancel
            </button>
          </div>
        </form>
      </div>
    </div>
  );
}
