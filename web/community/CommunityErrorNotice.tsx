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

export function CommunityErrorNotice({ message }: { message: string }) {
  const { cmsText: t } = useWebScreenTexts(communityTexts);
  return (
    <div className="community-error" role="alert">
      {isSessionExpiredMessage(message) ? (
        <>
          {t('web.community.your_session_has_expired')} <a href="/login">{t('web.community.please_log_in_again')}</a>
        </>
      ) : (
        message
      )}
    </div>
  );
}
