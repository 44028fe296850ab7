import type { AppLockCredential } from './lockDeps';

interface PasskeyListProps {
  credentials: AppLockCredential[];
  cmsText: (key: string) => string;
  disabled: boolean;
  onRemove: (id: string) => void;
}

/** Passkeys registered earlier; they can only be removed, not used, here. */
export function PasskeyList({ credentials, cmsText, disabled, onRemove }: PasskeyListProps) {
  if (credentials.length === 0) return null;
  return (
    <div className="rvb-lock-panel">
      <h4>{cmsText('web.profile.previously_registered_passkeys')}</h4>
      <p className="rvb-gate-muted">
        {cmsText('web.profile.passkey_unlocking_is_currently_disabled_you_may_remove_old_passke')}
      </p>
      <ul className="rvb-lock-passkeys">
        {credentials.map((credential) => (
          <li key={credential.id} className="rvb-lock-row">
            <span>{credential.name || cmsText('web.profile.trusted_device')}</span>
            <button type="button" className="rvb-lock-secondary" disabled={disabled} onClick={() => onRemove(credential.id)}>
              {cmsText('web.profile.remove')}
            </button>
          </li>
        ))}
      </ul>
    </div>
  );
}
