import { useState, type FormEvent } from 'react';
import { Lock } from 'lucide-react';
import { LockPasswordField } from './LockPasswordField';
import { failureText } from '../errors/failureText';
import './lock.css';

interface LockScreenProps {
  onUnlock: (password: string) => Promise<void>;
  onLogout: () => unknown;
}

export function LockScreen({ onUnlock, onLogout }: LockScreenProps) {
  const [password, setPassword] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (busy || password === '') return;
    setBusy(true);
    setError(null);
    try {
      await onUnlock(password);
      setPassword('');
    } catch (failure) {
      // The field is emptied after a failure too: a wrong password is not kept around.
      setPassword('');
      setError(failureText(failure, { fallback: 'Unable to unlock Ravelbloom.', anyMessage: true }));
    }
    setBusy(false);
  };

  const logOut = async () => {
    setBusy(true);
    setError(null);
    try {
      await onLogout();
    } catch (failure) {
      setBusy(false);
      setError(failureText(failure, { fallback: 'Could not log out.', anyMessage: true }));
    }
  };

  return (
    <div className="rvb-gate-fullscreen">
      <section className="rvb-gate-card rvb-lock-card" aria-labelledby="rvb-lock-heading">
        <div className="rvb-lock-badge" aria-hidden="true">
          <Lock size={28} />
        </div>
        <h1 id="rvb-lock-heading">Ravelbloom Locked</h1>
        <p className="rvb-gate-muted">Enter your account password to unlock Ravelbloom.</p>
        <form className="rvb-lock-form" onSubmit={submit}>
          <LockPasswordField value={password} onChange={setPassword} disabled={busy} />
          {error ? (
            <p role="alert" className="rvb-lock-error">
              {error}
            </p>
          ) : null}
          <button type="submit" className="rvb-lock-primary" disabled={busy || password === ''}>
            {busy ? 'Unlocking...' : 'Unlock Application'}
          </button>
        </form>
        <button type="button" className="rvb-lock-secondary" onClick={logOut} disabled={busy}>
          Log Out
        </button>
      </section>
    </div>
  );
}
