import { useId } from 'react';
import { PasswordInput } from '../widgets/PasswordInput';

interface LockPasswordFieldProps {
  value: string;
  onChange: (value: string) => void;
  disabled: boolean;
}

/** "Account password" label and field shared by the lock screen and the dialog. */
export function LockPasswordField({ value, onChange, disabled }: LockPasswordFieldProps) {
  const id = useId();
  return (
    <div className="rvb-lock-field">
      <label htmlFor={id}>Account password</label>
      <PasswordInput
        id={id}
        value={value}
        onChange={onChange}
        placeholder="Enter your password"
        autoComplete="current-password"
        disabled={disabled}
      />
    </div>
  );
}
