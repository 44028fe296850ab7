// The feed's red failure box; a message asking to sign in again becomes a link to the sign-in page.
import { useWebScreenTexts } from '../shell';
import { communityTexts } from '../shell/texts/screens/communityTexts';
import { isSessionExpiredMessage } from './communityRules';

/** The failure's own message, or the fallback when it has none. */
export function failureMessage(error: unknown, fallback: string): string {
  if (error instanceof Error && error.message.trim()) return error.message;
  if (typeof error === 'string' && error.trim()) return error;
  return fallback;
}

export function CommunityErrorNotice({ message, onRetry }: { message: string; onRetry?: () => void }) {
  const { cmsText: t } = useWebScreenTexts(communityTexts);
  if (isSessionExpiredMessage(message)) {
    return (
      <div className="community-error" role="alert">
        {t('web.community.your_session_has_expired')} <a href="/login">{t('web.community.please_log_in_again')}</a>
      </div>
    );
  }
  return (
    <div className={onRetry ? 'community-error community-error--retry' : 'community-error'} role="alert">
      <span>{message}</span>
      {onRetry && (
        <button type="button" className="button button--secondary community-error__retry" onClick={onRetry}>
          Try again
        </button>
      )}
    </div>
  );
}
