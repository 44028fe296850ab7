// Registration: a permanent username, the password twice, an optional referral
// code from the invitation link, and acceptance of the current user agreement.
import { useRef, useState, type FormEvent } from 'react';
import { useMutation, useQuery } from '@tanstack/react-query';
import { useClient } from '../shell/services';
import { currentAgreementQueryOptions } from '../shell/agreement';
import { AuthMessage } from './AuthMessage';
import { AuthShell } from './AuthShell';
import { PasswordInput } from '../shell/widgets/PasswordInput';
import { failureText } from '../shell/errors/failureText';
import { useAppRouter } from '../shell/routes';
import { filterNickname, isValidNickname, suggestNickname } from './username';
import { useSessionCheck } from './useSessionCheck';

const REGISTER_CHECK_LABELS = { failed: 'Registration session check failed:', cleanupFailed: 'Registration token cleanup failed:' };
/** Sent when the current agreement could not be read. */
export const FALLBACK_AGREEMENT_KEY = 'user-agreement-v1';
const MIN_PASSWORD = 8;

function referralFromLocation(): string {
  return new URLSearchParams(window.location.search).get('ref') ?? '';
}

interface RegistrationForm {
  email: string;
  nickname: string;
  password: string;
  passwordAgain: string;
  referralCode: string;
  agreed: boolean;
}

/** The checks that must pass before a registration may be sent. */
export function registrationFormReady(form: RegistrationForm): boolean {
  return (
    form.email.trim() !== '' &&
    isValidNickname(form.nickname) &&
    form.password.length >= MIN_PASSWORD &&
    form.passwordAgain.length >= MIN_PASSWORD &&
    form.password === form.passwordAgain &&
    form.agreed
  );
}

function RegisterForm() {
  const client = useClient();
  const [email, setEmail] = useState('');
  const [nickname, setNickname] = useState('');
  const [nicknameEdited, setNicknameEdited] = useState(false);
  const [password, setPassword] = useState('');
  const [passwordAgain, setPasswordAgain] = useState('');
  const [referralCode, setReferralCode] = useState(referralFromLocation);
  const [agreed, setAgreed] = useState(false);
  const submitGuard = useRef(false);
  const agreement = useQuery(currentAgreementQueryOptions(client));

  const form: RegistrationForm = { email, nickname, password, passwordAgain, referralCode, agreed };
  const registration = useMutation({
    mutationFn: async () => {
      if (password !== passwordAgain) throw new Error('Passwords do not match.');
      const referral = referralCode.trim();
      return client.register({
        email: email.trim(),
        nickname,
        password,
        referralCode: referral || undefined,
        agreementAccepted: agreed,
        agreementVersionKey: agreement.data?.agreement?.key || FALLBACK_AGREEMENT_KEY,
      });
    },
    onError: () => {
      submitGuard.current = false;
    },
  });

  const blocked = registration.isPending || registration.isSuccess || agreement.isLoading || !registrationFormReady(form);
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (submitGuard.current || blocked) return;
    submitGuard.current = true;
    registration.mutate();
  };
  const onEmail = (value: string) => {
    setEmail(value);
    if (!nicknameEdited) setNickname(suggestNickname(value));
  };
  const onNickname = (value: string) => {
    setNicknameEdited(true);
    setNickname(filterNickname(value));
  };

  return (
    <form className="auth-form" onSubmit={submit} noValidate>
      <label className="auth-field">
        Email
        <input className="auth-input" type="email" placeholder="you@example.com" autoComplete="email" value={email} onChange={(e) => onEmail(e.target.value)} />
      </label>
      <div className="auth-field">
        <label htmlFor="register-username">Username</label>
        <input
          id="register-username"
          className="auth-input"
          maxLength={30}
          placeholder="Choose a username"
          autoComplete="username"
          value={nickname}
          onChange={(e) => onNickname(e.target.value)}
        />
        <span className="auth-hint">3–30 chars · letters, numbers, underscores · permanent</span>
        {nickname && !isValidNickname(nickname) && (
          <span className="auth-field-error">Nickname must be 3–30 characters and start with a letter or number.</span>
        )}
      </div>
      <div className="auth-field">
        <label htmlFor="register-password">Password</label>
        <PasswordInput id="register-password" value={password} onChange={setPassword} placeholder="Password" autoComplete="new-password" />
      </div>
      <div className="auth-field">
        <label htmlFor="register-password-again">Re-type password</label>
        <PasswordInput id="register-password-again" value={passwordAgain} onChange={setPasswordAgain} placeholder="Re-type password" autoComplete="new-password" />
        {passwordAgain && passwordAgain !== password && <span className="auth-field-error">Passwords do not match.</span>}
      </div>
      <label className="auth-field">
        Referral code
        <input className="auth-input" placeholder="Optional" value={referralCode} onChange={(e) => setReferralCode(e.target.value)} />
      </label>
      <label className="auth-agreement">
        <input type="checkbox" checked={agreed} onChange={(e) => setAgreed(e.target.checked)} />
        <span>
          I agree to the{' '}
          <a href="/terms" target="_blank" rel="noopener noreferrer">
            Terms of Service
          </a>{' '}
          and{' '}
          <a href="/privacy" target="_blank" rel="noopener noreferrer">
            Privacy Policy
          </a>
          .
        </span>
      </label>
      {registration.isError && <AuthMessage type="error">{failureText(registration.error, 'Request failed.')}</AuthMessage>}
      {registration.isSuccess && <AuthMessage type="success">{`${registration.data.message} Check your email to verify your account.`}</AuthMessage>}
      <button type="submit" className="auth-button auth-button-primary" disabled={blocked}>
        {registration.isPending ? 'Creating...' : registration.isSuccess ? 'Account Created' : 'Create Account'}
      </button>
      <p className="auth-small">
        Already have an account? <a href="/login">Log in</a>
      </p>
    </form>
  );
}

export function RegisterPage() {
  const router = useAppRouter();
  const checking = useSessionCheck(router, REGISTER_CHECK_LABELS);
  if (checking) {
    return (
      <AuthShell title="Create Account" subtitle="Checking your session...">
        <AuthMessage type="success">Loading...</AuthMessage>
      </AuthShell>
    );
  }
  return (
    <AuthShell title="Create Account" subtitle="Register your account and verify your email.">
      <RegisterForm />
    </AuthShell>
  );
}
