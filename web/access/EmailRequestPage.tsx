// A page that sends one email-address request (a new verification mail or a
// password-reset link). The button is a plain button: Enter sends nothing.
import { useState } from 'react';
import { useMutation } from '@tanstack/react-query';
import type { MessageResponse } from '../client';
import { AuthMessage } from './AuthMessage';
import { AuthShell } from './AuthShell';
import { failureText } from '../shell/errors/failureText';

export interface EmailRequestPageProps {
  title: string;
  subtitle: string;
  buttonLabel: string;
  send: (email: string) => Promise<MessageResponse>;
}

export function EmailRequestPage({ title, subtitle, buttonLabel, send }: EmailRequestPageProps) {
  const [email, setEmail] = useState('');
  const request = useMutation({ mutationFn: (trimmed: string) => send(trimmed) });
  const trimmed = email.trim();
  return (
    <AuthShell title={title} subtitle={subtitle}>
      <label className="auth-field">
        Email
        <input className="auth-input" type="email" placeholder="you@example.com" autoComplete="email" value={email} onChange={(e) => setEmail(e.target.value)} />
      </label>
      {request.isError && <AuthMessage type="error">{failureText(request.error, 'Request failed.')}</AuthMessage>}
      {request.isSuccess && <AuthMessage type="success">{request.data.message}</AuthMessage>}
      <div className="auth-buttons">
        <button type="button" className="auth-button auth-button-primary" disabled={request.isPending || !trimmed} onClick={() => request.mutate(trimmed)}>
          {request.isPending ? 'Sending...' : buttonLabel}
        </button>
        <a className="auth-button auth-button-secondary" href="/login">
          Back to Login
        </a>
      </div>
    </AuthShell>
  );
}
