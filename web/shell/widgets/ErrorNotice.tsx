import { errorText } from '../helpers/errorText';

/** A failure as its message; an expired session becomes a link to sign in again. */
export function ErrorNotice({ error }: { error: unknown }) {
  const text = errorText(error);
  if (text.toLowerCase().includes('please log in again')) {
    return (
      <div className="error-notice" role="alert">
        Your session has expired. <a href="/login">Please log in again.</a>
      </div>
    );
  }
  return (
    <div className="error-notice" role="alert">
      {text}
    </div>
  );
}
