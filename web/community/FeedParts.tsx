// The feed's parts that only show what they are given: its notices, its header
// with the pinned-post bar, and the pager.
import { ChevronDown, Pin } from 'lucide-react';
import { ErrorNotice, useWebScreenTexts, type ErrorNoticeProps } from '../shell';
import { communityTexts } from '../shell/texts/screens/communityTexts';
import type { headerFigures } from './communityRules';

/** A notice of the feed: a failure, or a text of its own when nothing was thrown. */
export interface FeedNotice {
  error?: unknown;
  text: string;
}

/** The shell's error notice, with the feed's own expired-session wording. */
export function FeedError(props: Omit<ErrorNoticeProps, 'sessionTexts'>) {
  const { cmsText: t } = useWebScreenTexts(communityTexts);
  return <ErrorNotice {...props} sessionTexts={{ expired: t('web.community.your_session_has_expired'), signIn: t('web.community.please_log_in_again') }} />;
}

export interface FeedHeaderProps {
  isAuthenticated: boolean;
  figures: ReturnType<typeof headerFigures>;
  unread: number;
  /** The pinned post, or null when none is pinned. */
  pinned: { title?: string } | null;
  onJumpToPinned(): void;
}

export function FeedHeader({ isAuthenticated, figures, unread, pinned, onJumpToPinned }: FeedHeaderProps) {
  const { cmsText: t } = useWebScreenTexts(communityTexts);
  return (
    <>
      <header className="updates-feed__header">
        <div>
          <h1 id="updates-feed-title" className="updates-feed__title">
            {t('web.community.title')}
          </h1>
          {figures.length > 0 && (
            <p className="updates-feed__figures">{figures.map((f) => t(`web.community.${f.key}`, { count: f.count })).join(', ')}</p>
          )}
        </div>
        {isAuthenticated ? (
          <span className="updates-feed__unread">
            {unread} {t('web.community.unread')}
          </span>
        ) : (
          <a className="updates-feed__login" href="/login">
            {t('web.community.log_in')}
          </a>
        )}
      </header>
      {pinned && (
        <button type="button" className="updates-pinned" title={t('web.community.jump_to_pinned_post')} onClick={onJumpToPinned}>
          <Pin size={16} aria-hidden />
          <span className="updates-pinned__label">{t('web.community.pinned_post')}</span>
          <span className="updates-pinned__title">{pinned.title}</span>
          <ChevronDown size={16} aria-hidden />
        </button>
      )}
    </>
  );
}

export function FeedPager({ page, pageCount, onGoTo }: { page: number; pageCount: number; onGoTo(page: number): void }) {
  const { cmsText: t } = useWebScreenTexts(communityTexts);
  return (
    <nav className="updates-pager" aria-label={t('web.community.page')}>
      <button type="button" className="button button--secondary" disabled={page <= 1} onClick={() => onGoTo(page - 1)}>
        {t('web.community.previous')}
      </button>
      <span>
        {t('web.community.page')} {page} {t('web.community.of')} {pageCount}
      </span>
      <button type="button" className="button button--secondary" disabled={page >= pageCount} onClick={() => onGoTo(page + 1)}>
        {t('web.community.next')}
      </button>
    </nav>
  );
}
