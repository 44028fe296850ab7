// The sign-in page: session check, email and password, then the two-factor
// code when the account asks for one.
import { useEffect, useState, type FormEvent, type ReactNode } from 'react';
import { useMutation } from '@tanstack/react-query';
import { useClient } from '../shell/services';
import { takeVaultResetNotice } from '../client/tokenStores';
import { AuthMessage } from './AuthMessage';
import { AuthFrame } from './AuthFrame';
import { PasswordInput } from '../shell/widgets/PasswordInput';
import { failureText } from '../shell/errors/failureText';
import { codeDigits, isCompleteCode } from '../shell/helpers/twoFactorCode';
import { replaceAppRoute, useAppRouter, type AppRouter } from '../shell/routes';
import { useSessionCheck } from './useSessionCheck';
import { LoadingCard } from './LoadingCard';

const LOGIN_CHECK_LABELS = { failed: 'Login session check failed:' };

function LoginFrame({ title, subtitle, children }: { title: string; subtitle: string; children: ReactNode }) {
  return (
    <AuthFrame
      headline="Complete Tasks. Earn Points. Get Rewarded."
      paragraph="Access your rewards account from any device and keep your progress in sync."
      title={title}
      subtitle={subtitle}
    >
      {children}
    </AuthFrame>
  );
}

function ErrorLine({ error }: { error: unknown }) {
  if (!error) return null;
  return (
    <p className="auth-error-line" role="alert">
      {failureText(error, 'Request failed.')}
    </p>
  );
}

interface CredentialsStepProps {
  router: AppRouter;
  email: string;
  password: string;
  onEmail: (value: string) => void;
  onPassword: (value: string) => void;
  onChallenge: (challengeId: string) => void;
  /** Why the user must sign in again, when the saved session was lost. */
  notice: string | null;
}

function CredentialsStep({ router, email, password, onEmail, onPassword, onChallenge, notice }: CredentialsStepProps) {
  const client = useClient();
  const login = useMutation({
    mutationFn: () => client.login({ email, password }),
    onSuccess: (response) => {
      // A challenge without an id still opens the code step; submitting it then reports the missing challenge.
      if (response.requiresTwoFactor === true) onChallenge(typeof response.challengeId === 'string' ? response.challengeId : '');
      else replaceAppRoute(router, '/');
    },
  });
  const disabled = login.isPending || !email.trim() || !password;
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!disabled) login.mutate();
  };
  return (
    <LoginFrame title="Welcome Back" subtitle="Sign in to continue.">
      {notice && <AuthMessage type="error">{notice}</AuthMessage>}
      <form className="auth-form" onSubmit={submit} noValidate>
        <label className="auth-field">
          Email
          <input
            className="auth-input"
            type="text"
            inputMode="email"
            autoComplete="email"
            placeholder="you@example.com"
            value={email}
            onChange={(event) => onEmail(event.target.value)}
          />
        </label>
        <div className="auth-field">
          <label htmlFor="login-password">Password</label>
          <PasswordInput id="login-password" value={password} onChange={onPassword} placeholder="Password" autoComplete="current-password" />
        </div>
        <ErrorLine error={login.error} />
        <button type="submit" className="auth-button auth-button-primary" disabled={disabled}>
          {login.isPending ? 'Logging in...' : 'Log In'}
        </button>
      </form>
      <div className="auth-button-row">
        <a className="auth-button auth-button-secondary" href="/register">
          Create Account
        </a>
        <a className="auth-button auth-button-secondary" href="/forgot-password">
          Forgot Password
        </a>
      </div>
      <p className="auth-small">
        Need a new verification email? <a href="/resend-verification">Resend it</a>
      </p>
    </LoginFrame>
  );
}

interface TwoFactorStepProps {
  router: AppRouter;
  challengeId: string | null;
  onBack: () => void;
}

function TwoFactorStep({ router, challengeId, onBack }: TwoFactorStepProps) {
  const client = useClient();
  const [code, setCode] = useState('');
  const verify = useMutation({
    mutationFn: async () => {
      if (!challengeId) throw new Error('Missing 2FA challenge.');
      return client.completeTwoFactorLogin({ challengeId, code });
    },
    onSuccess: () => replaceAppRoute(router, '/'),
  });
  const disabled = verify.isPending || !isCompleteCode(code);
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!disabled) verify.mutate();
  };
  return (
    <LoginFrame title="Two-Factor Code" subtitle="Enter your Google Authenticator code.">
      <form className="auth-form" onSubmit={submit} noValidate>
        <input
          className="auth-input auth-code"
          aria-label="Two-factor code"
          value={code}
          placeholder="------"
          inputMode="numeric"
          autoComplete="one-time-code"
          onChange={(event) => setCode(codeDigits(event.target.value))}
        />
        <ErrorLine error={verify.error} />
        <button type="submit" className="auth-button auth-button-primary" disabled={disabled}>
          {verify.isPending ? 'Verifying...' : 'Verify'}
        </button>
      </form>
      <button type="button" className="auth-button auth-button-secondary" onClick={onBack}>
        Back to Login
      </button>
    </LoginFrame>
  );
}

export function LoginPage() {
  const router = useAppRouter();
  const checking = useSessionCheck(router, LOGIN_CHECK_LABELS);
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [challengeId, setChallengeId] = useState<string | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  // A saved session that could not be opened (on this page or the one that sent
  // the user here) is said once, when the form appears.
  useEffect(() => {
    if (!checking) setNotice((shown) => takeVaultResetNotice() ?? shown);
  }, [checking]);

  if (checking) return <LoadingCard label="Loading" text="Checking your session..." />;
  // Leaving the code step drops the code and its error; the typed credentials stay.
  if (challengeId !== null) return <TwoFactorStep router={router} challengeId={challengeId} onBack={() => setChallengeId(null)} />;
  return (
    <CredentialsStep
      router={router}
      email={email}
      password={password}
      onEmail={setEmail}
      onPassword={setPassword}
      onChallenge={setChallengeId}
      notice={notice}
    />
  );
}
