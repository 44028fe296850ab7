// Sets a new password from the link in the reset mail.
import { useState } from 'react';
import { useMutation } from '@tanstack/react-query';
import { useClient } from '../shell/services';
import { appLinkFor } from './linkToken';
import { AuthMessage } from './AuthMessage';
import { AuthShell } from './AuthShell';
import { PasswordInput } from '../shell/widgets/PasswordInput';
import { failureText } from '../shell/errors/failureText';
import { useLinkContext } from './useLinkContext';

const MIN_PASSWORD = 8;

export function ResetPasswordPage() {
  const client = useClient();
  const { token, mobile } = useLinkContext();
  const [newPassword, setNewPassword] = useState('');
  const [confirmation, setConfirmation] = useState('');
  const reset = useMutation({
    mutationFn: async () => {
      if (newPassword !== confirmation) throw new Error('Password confirmation does not match.');
      return client.resetPassword({ token: token ?? '', newPassword });
    },
  });
  const disabled = reset.isPending || !token || newPassword.length < MIN_PASSWORD || confirmation.length < MIN_PASSWORD;

  return (
    <AuthShell title="Reset Password" subtitle="Set a new password for your account.">
      {!token && <AuthMessage type="error">Missing reset token. Open the password reset link from your email.</AuthMessage>}
      <div className="auth-field">
        <label htmlFor="reset-new-password">New password</label>
        <PasswordInput id="reset-new-password" value={newPassword} onChange={setNewPassword} placeholder="New password" autoComplete="new-password" />
      </div>
      <div className="auth-field">
        <label htmlFor="reset-confirm-password">Confirm password</label>
        <PasswordInput id="reset-confirm-password" value={confirmation} onChange={setConfirmation} placeholder="Confirm password" autoComplete="new-password" />
      </div>
      {reset.isError && <AuthMessage type="error">{failureText(reset.error, 'Request failed.')}</AuthMessage>}
      {reset.isSuccess && <AuthMessage type="success">{reset.data.message}</AuthMessage>}
      <div className="auth-buttons">
        {mobile && !reset.isSuccess && (
          <a className="auth-button auth-button-secondary" href={appLinkFor('reset-password', token ?? '')}>
            Open App
          </a>
        )}
        <button type="button" className="auth-button auth-button-primary" disabled={disabled} onClick={() => reset.mutate()}>
          {reset.isPending ? 'Resetting...' : 'Reset Password'}
        </button>
        <a className="auth-button auth-button-secondary" href="/login">
          Back to Login
        </a>
      </div>
    </AuthShell>
  );
}
