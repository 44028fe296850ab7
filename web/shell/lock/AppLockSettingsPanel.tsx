import { useState } from 'react';
import { Lock, Timer } from 'lucide-react';
import { useWebScreenTexts } from '../texts/useWebScreenTexts';
import { profileTexts } from '../texts/screens/profileTexts';
import { useWebAppLock } from './appLockContext';
import { SCREEN_LOCK_TIMEOUTS } from './lockSettings';
import { failureText } from '../errors/failureText';
import { PasskeyList } from './PasskeyList';
import './lock.css';

type CmsText = (key: string) => string;

/** The App Lock part of the settings screen (which frames it in its own card). */
export function AppLockSettingsPanel() {
  const lock = useWebAppLock();
  const { cmsText } = useWebScreenTexts(profileTexts);
  const [working, setWorking] = useState(false);
  const [success, setSuccess] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);

  const run = async (action: () => Promise<unknown>, successKey: string) => {
    setSuccess(null);
    setError(null);
    setWorking(true);
    try {
      await action();
      setSuccess(cmsText(successKey));
    } catch (failure) {
      setError(failureText(failure, { fallback: cmsText('web.profile.could_not_update_app_lock'), anyMessage: true }));
    }
    setWorking(false);
  };

  const chooseTimeout = (key: string) => {
    setSuccess(null);
    setError(null);
    try {
      lock.setScreenLockTimeout(key);
      setSuccess(cmsText('web.profile.lock_timing_updated'));
    } catch (failure) {
      setError(failureText(failure, { fallback: cmsText('web.profile.could_not_update_lock_timing'), anyMessage: true }));
    }
  };

  const enabled = lock.screenLockConfig.enabled;
  return (
    <div className="rvb-lock-panel">
      <div className="rvb-lock-panel-heading">
        <Lock aria-hidden="true" size={20} />
        <div>
          <h3>{cmsText('web.profile.app_lock')}</h3>
          <p className="rvb-gate-muted">{cmsText('web.profile.require_your_password_to_unlock_the_app')}</p>
        </div>
      </div>
      {enabled ? (
        <EnabledControls
          cmsText={cmsText}
          working={working}
          timeout={lock.screenLockConfig.timeout}
          onTimeout={chooseTimeout}
          onLockNow={lock.lockNow}
          onDisable={() => run(lock.disableScreenLock, 'web.profile.app_lock_disabled')}
        />
      ) : (
        <>
          <p className="rvb-gate-muted">{cmsText('web.profile.automatically_lock_the_app_when_you_re_away')}</p>
          <button
            type="button"
            className="rvb-lock-primary"
            disabled={working}
            onClick={() => run(lock.enableScreenLock, 'web.profile.app_lock_enabled')}
          >
            {working ? cmsText('web.profile.working') : cmsText('web.profile.enable_app_lock')}
          </button>
        </>
      )}
      <h4>{cmsText('web.profile.sensitive_action_protection')}</h4>
      <p className="rvb-gate-muted">
        {cmsText('web.profile.extra_password_verification_for_withdrawals_wallet_changes_and_pa')}
      </p>
      <PasskeyList
        credentials={lock.status?.credentials ?? []}
        cmsText={cmsText}
        disabled={working || lock.loading}
        onRemove={(id) => run(() => lock.removePasskey(id), 'web.profile.passkey_removed')}
      />
      {success ? <p className="rvb-lock-success">{success}</p> : null}
      {error ? (
        <p role="alert" className="rvb-lock-error">
          {error}
        </p>
      ) : null}
    </div>
  );
}

interface EnabledControlsProps {
  cmsText: CmsText;
  working: boolean;
  timeout: string;
  onTimeout: (key: string) => void;
  onLockNow: () => void;
  onDisable: () => void;
}

function EnabledControls({ cmsText, working, timeout, onTimeout, onLockNow, onDisable }: EnabledControlsProps) {
  return (
    <>
      <p className="rvb-lock-row rvb-lock-row--start">
        <Timer aria-hidden="true" size={16} />
        <span>{cmsText('web.profile.lock_timing')}</span>
      </p>
      <div className="rvb-lock-timeouts">
        {SCREEN_LOCK_TIMEOUTS.map((option) => (
          <button
            key={option.key}
            type="button"
            className="rvb-lock-toggle"
            aria-pressed={option.key === timeout}
            disabled={working}
            onClick={() => onTimeout(option.key)}
          >
            {cmsText(`web.profile.lock_timing.${option.key}`)}
          </button>
        ))}
      </div>
      <p className="rvb-gate-muted">
        {cmsText('web.profile.choose_when_the_app_locks_immediately_applies_when_switching_away')}
      </p>
      <div className="rvb-lock-actions">
        <button type="button" className="rvb-lock-primary" onClick={onLockNow}>
          {cmsText('web.profile.lock_now')}
        </button>
        <button type="button" className="rvb-lock-danger-outline" disabled={working} onClick={onDisable}>
          {cmsText('web.profile.disable_app_lock')}
        </button>
      </div>
    </>
  );
}
