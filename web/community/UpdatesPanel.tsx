// The community feed, for signed-in users (the "Community" tab) and visitors (/updates): posts of
// one page oldest first under day separators, the pinned-post bar, the post to open, read marks,
// reactions, calls to action, share and copy, the image preview and the pager.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { ChevronDown, Megaphone, Pin } from 'lucide-react';
import { buildSettings, resolveApiBaseUrl } from '../client/settings';
import { ErrorNotice, useClient, useSessionGate, useWebScreenTexts, type ErrorNoticeProps } from '../shell';
import { communityTexts } from '../shell/texts/screens/communityTexts';
import { refreshUnreadFigures } from './cacheUpdates';
import { buildShareText, dayLabel, dayStarts, displayedPosts, fallbackPageSize, headerFigures, pinnedPage, postTime } from './communityRules';
import { ImagePreview, type PreviewImage } from './ImagePreview';
import type { FeedMode } from './keys';
import type { Post } from './model';
import { forgetAnnouncementToOpen, readAnnouncementToOpen } from './openAnnouncement';
import { openPostLink, type LinkOpener } from './openPostLink';
import { PostCard } from './PostCard';
import { openedPostQueryOptions, pinnedQueryOptions, postsPageQueryOptions, statsQueryOptions, unreadCountQueryOptions } from './queries';
import { useCopiedPost } from './useCopyMark';
import { usePostActions } from './usePostActions';
import './community.css';

export interface UpdatesPanelProps {
  isAuthenticated?: boolean;
  onNavigate(section: string): void;
  openLink?: LinkOpener;
}

const JUMP_OFFSET_PX = 12;
// Fractional scroll positions and rounding leave an area that is at its bottom a pixel or two short.
const BOTTOM_SLACK_PX = 2;

function findPostElement(area: HTMLElement, id: string): HTMLElement | null {
  for (const node of area.querySelectorAll<HTMLElement>('[data-post-id]')) if (node.dataset.postId === id) return node;
  return null;
}

function isShareAbort(error: unknown): boolean {
  return typeof error === 'object' && error !== null && (error as { name?: unknown }).name === 'AbortError';
}

export function UpdatesPanel({ isAuthenticated = true, onNavigate, openLink = openPostLink }: UpdatesPanelProps) {
  const client = useClient();
  const queryClient = useQueryClient();
  const gate = useSessionGate();
  const { cmsText: t } = useWebScreenTexts(communityTexts);
  const mode: FeedMode = isAuthenticated ? 'auth' : 'public';
  const enabled = isAuthenticated ? gate : true;

  const [page, setPage] = useState(1);
  const [expandedId, setExpandedId] = useState<string | null>(null);
  const [pendingOpenId, setPendingOpenId] = useState<string | null>(readAnnouncementToOpen);
  const [openedId, setOpenedId] = useState<string | null>(null);
  const [notice, setNotice] = useState<FeedNotice | null>(null);
  const [preview, setPreview] = useState<PreviewImage | null>(null);
  const [userNavigated, setUserNavigated] = useState(false);
  const [jump, setJump] = useState<{ id: string; page: number } | null>(null);
  const scrollArea = useRef<HTMLDivElement>(null);
  const userNavigatedRef = useRef(userNavigated);
  userNavigatedRef.current = userNavigated;
  // Whether the area was at its bottom when it last scrolled. Covers load lazily, as the reader scrolls
  // up to them: one that loads above a reader who has left the bottom must not pull them back down.
  const atBottom = useRef(true);
  const onAreaScroll = useCallback(() => {
    const area = scrollArea.current;
    if (area) atBottom.current = area.scrollHeight - area.scrollTop - area.clientHeight <= BOTTOM_SLACK_PX;
  }, []);
  const loadedPageSize = useRef<number | null>(null);

  const pageQuery = useQuery(postsPageQueryOptions(client, mode, page, enabled));
  const pinnedQuery = useQuery(pinnedQueryOptions(client, mode, enabled));
  const unreadQuery = useQuery(unreadCountQueryOptions(client, isAuthenticated ? gate : false));
  const statsQuery = useQuery(statsQueryOptions(client));
  const openedQuery = useQuery(openedPostQueryOptions(client, mode, pendingOpenId ?? openedId ?? '', pendingOpenId !== null));
  const { markRead, react, trackClick } = usePostActions(mode);
  const { copiedId, markCopied } = useCopiedPost();
  if (pageQuery.data?.pageSize) loadedPageSize.current = pageQuery.data.pageSize;

  const expand = useCallback(
    (post: Post) => {
      setExpandedId(post.id);
      if (isAuthenticated && !post.isRead && !markRead.isPending) markRead.mutate(post.id);
    },
    [isAuthenticated, markRead],
  );

  // The post asked for from elsewhere (a notification) joins the list, expanded, once it arrives.
  const openedPost = openedQuery.data;
  useEffect(() => {
    if (!pendingOpenId || !openedPost) return;
    setOpenedId(pendingOpenId);
    setPendingOpenId(null);
    forgetAnnouncementToOpen();
    expand(openedPost);
    if (isAuthenticated) void refreshUnreadFigures(queryClient);
  }, [pendingOpenId, openedPost, expand, isAuthenticated, queryClient]);

  const displayed = displayedPosts(pageQuery.data?.items ?? [], openedId !== null ? (openedPost ?? null) : null);
  const starts = dayStarts(displayed);
  const loading = pageQuery.isPending || (pendingOpenId !== null && openedQuery.isFetching);

  const scrollToBottom = useCallback(() => {
    const area = scrollArea.current;
    if (area) area.scrollTop = area.scrollHeight;
  }, []);

  // The newest post is at the bottom: show it whenever the list settles, unless the user moved.
  useEffect(() => {
    if (loading || displayed.length === 0 || userNavigated || jump) return;
    let second = 0;
    const first = requestAnimationFrame(() => {
      second = requestAnimationFrame(scrollToBottom);
    });
    const timer = setTimeout(scrollToBottom, 350);
    return () => {
      cancelAnimationFrame(first);
      cancelAnimationFrame(second);
      clearTimeout(timer);
    };
  }, [loading, displayed.length, page, userNavigated, jump, scrollToBottom]);

  // After a jump, a cover that finishes loading above the post would push it down: keep it in place.
  const jumpAnchor = useRef<string | null>(null);
  const scrollToPost = useCallback((id: string, behavior: ScrollBehavior) => {
    const area = scrollArea.current;
    const element = area ? findPostElement(area, id) : null;
    if (!area || !element) return false;
    const top = element.getBoundingClientRect().top - area.getBoundingClientRect().top + area.scrollTop - JUMP_OFFSET_PX;
    area.scrollTo({ top: Math.max(0, top), behavior });
    return true;
  }, []);

  const onMediaLoad = useCallback(() => {
    if (!userNavigatedRef.current && atBottom.current) scrollToBottom();
    else if (jumpAnchor.current) scrollToPost(jumpAnchor.current, 'auto');
  }, [scrollToBottom, scrollToPost]);

  // The pinned-post jump finishes once its page is on screen.
  const shownPage = pageQuery.data?.page;
  const fetching = pageQuery.isFetching;
  useEffect(() => {
    if (!jump || fetching || shownPage !== jump.page) return;
    const frame = requestAnimationFrame(() => {
      if (scrollToPost(jump.id, 'smooth')) jumpAnchor.current = jump.id;
      else setNotice({ text: t('web.community.pinned_post_could_not_be_found_in_this_page') });
      setJump(null);
    });
    return () => cancelAnimationFrame(frame);
  }, [jump, fetching, shownPage, t, scrollToPost]);

  const pinned = pinnedQuery.data ?? null;
  const jumpToPinned = () => {
    if (!pinned) return;
    const size = loadedPageSize.current ?? fallbackPageSize(isAuthenticated);
    const target = pinnedPage(pinned.position, size);
    setUserNavigated(true);
    setJump({ id: pinned.id, page: target });
    expand(pinned);
    setPage(target);
  };

  const goToPage = (next: number) => {
    jumpAnchor.current = null;
    setUserNavigated(false);
    setExpandedId(null);
    setPage(next);
  };

  const onReact = (post: Post, key: string) => {
    setNotice(null);
    if (!isAuthenticated) {
      setNotice({ text: t('web.community.please_log_in_to_react_to_community_posts') });
      return;
    }
    react.mutate({ id: post.id, key });
  };

  const onAction = async (post: Post) => {
    setNotice(null);
    const external = post.actionType === 'external_url';
    if (!external && !isAuthenticated) {
      setNotice({ text: t('web.community.please_log_in_to_open_this_app_section') });
      return;
    }
    try {
      if (isAuthenticated) await trackClick.mutateAsync(post.id);
      if (!external) onNavigate(post.actionType);
      else if (post.actionValue) await openLink(post.actionValue);
    } catch (error) {
      setNotice({ error: error, text: t('web.community.the_update_action_could_not_be_opened') });
    }
  };

  const shareTextOf = (post: Post) => buildShareText(post, buildSettings.publicWebsite);
  const onShare = async (post: Post) => {
    const text = shareTextOf(post);
    if (typeof navigator.share === 'function') {
      try {
        await navigator.share({ title: post.title, text });
      } catch (error) {
        if (!isShareAbort(error)) setNotice({ error: error, text: t('web.community.the_community_post_could_not_be_shared') });
      }
      return;
    }
    await navigator.clipboard?.writeText(text).catch(() => undefined);
  };

  const onCopy = async (post: Post) => {
    try {
      await navigator.clipboard.writeText(shareTextOf(post));
      setNotice(null);
      markCopied(post.id);
    } catch {
      setNotice({ text: t('web.community.could_not_copy_post_text') });
    }
  };

  const apiBaseUrl = resolveApiBaseUrl();
  const figures = headerFigures(statsQuery.data);
  const pageCount = pageQuery.data?.pageCount ?? 1;
  return (
    <div className="updates-panel">
      {notice && <FeedError error={notice.error} reading={{ fallback: notice.text, anyMessage: true }} />}
      {pageQuery.isError && <FeedError error={pageQuery.error} reading={{ fallback: t('web.community.community_posts_could_not_be_loaded'), anyMessage: true }} onRetry={() => void pageQuery.refetch()} />}
      {pendingOpenId !== null && openedQuery.isError && (
        <FeedError error={openedQuery.error} reading={{ fallback: t('web.community.the_requested_community_post_could_not_be_opened'), anyMessage: true }} />
      )}
      <section className="card updates-feed" aria-labelledby="updates-feed-title">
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
              {unreadQuery.data ?? 0} {t('web.community.unread')}
            </span>
          ) : (
            <a className="updates-feed__login" href="/login">
              {t('web.community.log_in')}
            </a>
          )}
        </header>
        {pinned && (
          <button type="button" className="updates-pinned" title={t('web.community.jump_to_pinned_post')} onClick={jumpToPinned}>
            <Pin size={16} aria-hidden />
            <span className="updates-pinned__label">{t('web.community.pinned_post')}</span>
            <span className="updates-pinned__title">{pinned.title}</span>
            <ChevronDown size={16} aria-hidden />
          </button>
        )}
        <div
          ref={scrollArea}
          className="updates-feed__scroll"
          tabIndex={0}
          role="region"
          aria-label="Community posts"
          onScroll={onAreaScroll}
        >
          {loading && <p className="muted-text updates-feed__loading">{t('web.community.loading_community_posts')}</p>}
          {!loading && displayed.length === 0 && !pageQuery.isError && (
            <div className="updates-empty">
              <Megaphone size={28} aria-hidden />
              <p className="updates-empty__title">{t('web.community.no_community_posts_yet')}</p>
              <p className="muted-text">{t('web.community.official_community_posts_will_appear_here_when_admins_publish_the')}</p>
            </div>
          )}
          {displayed.map((post) => (
            <div key={post.id} className="updates-feed__item">
              {starts.has(post.id) && (
                <div className="updates-day">
                  <span>{dayLabel(postTime(post))}</span>
                </div>
              )}
              <PostCard
                post={post}
                isAuthenticated={isAuthenticated}
                expanded={expandedId === post.id}
                readPending={markRead.isPending && markRead.variables === post.id}
                actionPending={trackClick.isPending && trackClick.variables === post.id}
                reactionPending={react.isPending && react.variables?.id === post.id}
                copied={copiedId === post.id}
                apiBaseUrl={apiBaseUrl}
                onToggle={() => (expandedId === post.id ? setExpandedId(null) : expand(post))}
                onAction={() => void onAction(post)}
                onReact={(key) => onReact(post, key)}
                onCopy={() => void onCopy(post)}
                onShare={() => void onShare(post)}
                onOpenImage={setPreview}
                onMediaLoad={onMediaLoad}
              />
            </div>
          ))}
        </div>
      </section>
      {pageCount > 1 && (
        <nav className="updates-pager" aria-label={t('web.community.page')}>
          <button type="button" className="button button--secondary" disabled={page <= 1} onClick={() => goToPage(page - 1)}>
            {t('web.community.previous')}
          </button>
          <span>
            {t('web.community.page')} {page} {t('web.community.of')} {pageCount}
          </span>
          <button type="button" className="button button--secondary" disabled={page >= pageCount} onClick={() => goToPage(page + 1)}>
            {t('web.community.next')}
          </button>
        </nav>
      )}
      {react.isError && <FeedError error={react.error} reading={{ fallback: t('web.community.your_reaction_could_not_be_saved'), anyMessage: true }} />}
      {markRead.isError && <FeedError error={markRead.error} reading={{ fallback: t('web.community.the_community_post_could_not_be_marked_as_read'), anyMessage: true }} />}
      {preview && <ImagePreview image={preview} onClose={() => setPreview(null)} />}
    </div>
  );
}

/** A notice of the feed: a failure, or a text of its own when nothing was thrown. */
interface FeedNotice {
  error?: unknown;
  text: string;
}

/** The shell's error notice, with the feed's own expired-session wording. */
function FeedError(props: Omit<ErrorNoticeProps, 'sessionTexts'>) {
  const { cmsText: t } = useWebScreenTexts(communityTexts);
  return <ErrorNotice {...props} sessionTexts={{ expired: t('web.community.your_session_has_expired'), signIn: t('web.community.please_log_in_again') }} />;
}
