import type { UpdateSettings } from './updateSettings';
import './update.css';

export function UpdateErrorScreen({ message }: { message: string }) {
  return (
    <div className="rvb-gate-fullscreen">
      <div className="rvb-gate-card rvb-update-card">
        <p role="alert" className="rvb-update-error">
          {message}
        </p>
        <button type="button" className="rvb-update-secondary" onClick={() => window.location.reload()}>
          Retry
        </button>
      </div>
    </div>
  );
}

interface BlockingScreenProps {
  settings: UpdateSettings;
  installedVersion: string;
  linkError: string | null;
  onOpenLink: () => void;
}

/** The forced update: nothing of the UI is reachable past it. */
export function UpdateBlockingScreen({ settings, installedVersion, linkError, onOpenLink }: BlockingScreenProps) {
  return (
    <div className="rvb-gate-fullscreen">
      <section className="rvb-gate-card rvb-update-card" aria-labelledby="rvb-update-heading">
        <div className="rvb-update-badge" aria-hidden="true">
          ↑
        </div>
        <h1 id="rvb-update-heading">{settings.forceTitle}</h1>
        <p className="rvb-gate-muted">{settings.forceBody}</p>
        <p className="rvb-update-versions">
          {'Current version: ' + installedVersion + ' · Latest version:' + ' ' + settings.latestVersion}
        </p>
        <button type="button" className="rvb-update-primary" onClick={onOpenLink}>
          {settings.forceButton}
        </button>
        {linkError ? (
          <p role="alert" className="rvb-update-error">
            {linkError}
          </p>
        ) : null}
      </section>
    </div>
  );
}

interface ToastProps {
  message: string;
  linkError: string | null;
  onOpenLink: () => void;
}

export function UpdateToast({ message, linkError, onOpenLink }: ToastProps) {
  return (
    <div className="rvb-update-toast" role="status">
      <button type="button" className="rvb-update-toast-button" onClick={onOpenLink}>
        {message}
      </button>
      {linkError ? <small className="rvb-update-error">{linkError}</small> : null}
    </div>
  );
}
