import { failureText, isSessionExpiry, type FailureReading } from '../errors/failureText';

export interface ErrorNoticeProps {
  error: unknown;
  /** How to read it: a fallback text for a failure without text of its own. */
  reading?: string | FailureReading;
  /** Offered as "Try again" beside the message: a read that failed can be asked for once more. */
  onRetry?: () => void;
  /** The expired-session wording, for a screen whose texts come from the content store. */
  sessionTexts?: { expired: string; signIn: string };
}

const SESSION_TEXTS = { expired: 'Your session has expired.', signIn: 'Please log in again.' };

/** A failure as the text the user reads; an expired session becomes a link to sign in again. */
export function ErrorNotice({ error, reading, onRetry, sessionTexts = SESSION_TEXTS }: ErrorNoticeProps) {
  if (isSessionExpiry(error)) {
    return (
      <div className="error-notice" role="alert">
        {sessionTexts.expired} <a href="/login">{sessionTexts.signIn}</a>
      </div>
    );
  }
  return (
    <div className={onRetry ? 'error-notice error-notice--retry' : 'error-notice'} role="alert">
      <span>{failureText(error, reading)}</span>
      {onRetry && (
        <button type="button" className="button button--secondary error-notice__retry" onClick={onRetry}>
          Try again
        </button>
      )}
    </div>
  );
}
