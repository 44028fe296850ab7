import { errorText } from '../helpers/errorText';

export interface ErrorNoticeProps {
  error: unknown;
  /** Offered as "Try again" beside the message: a read that failed can be asked for once more. */
  onRetry?: () => void;
}

/** A failure as its message; an expired session becomes a link to sign in again. */
export function ErrorNotice({ error, onRetry }: ErrorNoticeProps) {
  const text = errorText(error);
  if (text.toLowerCase().includes('please log in again')) {
    return (
      <div className="error-notice" role="alert">
        Your session has expired. <a href="/login">Please log in again.</a>
      </div>
    );
  }
  return (
    <div className={onRetry ? 'error-notice error-notice--retry' : 'error-notice'} role="alert">
      <span>{text}</span>
      {onRetry && (
        <button type="button" className="button button--secondary error-notice__retry" onClick={onRetry}>
          Try again
        </button>
      )}
    </div>
  );
}
