// Confirms the account's email address from the link in the verification mail.
import { useEffect, useRef } from 'react';
import { useMutation } from '@tanstack/react-query';
import { useClient } from '../shell/services';
import { appLinkFor } from './linkToken';
import { AuthMessage } from './AuthMessage';
import { AuthShell } from './AuthShell';
import { failureText } from '../shell/errors/failureText';
import { useLinkContext } from './useLinkContext';

export function VerifyEmailPage() {
  const client = useClient();
  const { token, mobile } = useLinkContext();
  const verification = useMutation({ mutationFn: (linkToken: string) => client.verifyEmail({ token: linkToken }) });
  const sent = useRef(false);
  const { mutate } = verification;

  useEffect(() => {
    // One request per visit, even when effects run twice.
    if (!token || sent.current) return;
    sent.current = true;
    mutate(token);
  }, [token, mutate]);

  return (
    <AuthShell title="Verify Email" subtitle="Confirm your account email address.">
      {token === null && <AuthMessage type="success">Reading verification link...</AuthMessage>}
      {token === '' && <AuthMessage type="error">Missing verification token. Open the verification link from your email.</AuthMessage>}
      {verification.isPending && <AuthMessage type="success">Verifying your email...</AuthMessage>}
      {verification.isError && <AuthMessage type="error">{failureText(verification.error, 'Request failed.')}</AuthMessage>}
      {verification.isSuccess && <AuthMessage type="success">{verification.data.message}</AuthMessage>}
      <div className="auth-buttons">
        {mobile && (
          <a className="auth-button auth-button-primary" href={appLinkFor('verify-email', token ?? '')}>
            Open App
          </a>
        )}
        <a className={`auth-button ${mobile ? 'auth-button-secondary' : 'auth-button-primary'}`} href="/login">
          Go to Login
        </a>
        {!verification.isSuccess && (
          <a className="auth-button auth-button-secondary" href="/resend-verification">
            Resend Verification Email
          </a>
        )}
      </div>
    </AuthShell>
  );
}
