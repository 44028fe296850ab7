import { useId } from 'react';

interface LockPasswordFieldProps {
  value: string;
  onChange: (value: string) => void;
  disabled: boolean;
  autoFocus?: boolean;
}

/** "Account password" label and field shared by the lock screen and the dialog. */
export function LockPasswordField({ value, onChange, disabled, autoFocus }: LockPasswordFieldProps) {
  const id = useId();
  return (
    <div className="rvb-lock-field">
      <label htmlFor={id}>Account password</label>
      <input
        id={id}
        type="password"
        value={value}
        onChange={(event) => onChange(event.target.value)}
        placeholder="Enter your password"
        autoComplete="current-password"
        disabled={disabled}
        autoFocus={autoFocus}
      />
    </div>
  );
}
