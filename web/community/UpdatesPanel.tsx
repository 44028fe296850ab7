// The community feed, for signed-in users (the "Community" tab) and visitors (/updates): its
// queries, the post to open from elsewhere, the pinned-post jump and the pager's page. The scroll
// position is useFeedScroll's, what a reader does to a post usePostHandlers', and the header,
// pager and notices are FeedParts.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { Megaphone } from 'lucide-react';
import { resolveApiBaseUrl } from '../client/settings';
import { useClient, useSessionGate, useWebScreenTexts } from '../shell';
import { communityTexts } from '../shell/texts/screens/communityTexts';
import { refreshUnreadFigures } from './cacheUpdates';
import { FeedError, FeedHeader, FeedPager, type FeedNotice } from './FeedParts';
import { dayLabel, dayStarts, displayedPosts, fallbackPageSize, headerFigures, pinnedPage, postTime } from './communityRules';
import { ImagePreview, type PreviewImage } from './ImagePreview';
import type { FeedMode } from './keys';
import type { Post } from './model';
import { forgetAnnouncementToOpen, readAnnouncementToOpen } from './openAnnouncement';
import { openPostLink, type LinkOpener } from './openPostLink';
import { PostCard } from './PostCard';
import { openedPostQueryOptions, pinnedQueryOptions, postsPageQueryOptions, statsQueryOptions, unreadCountQueryOptions } from './queries';
import { useCopiedPost } from './useCopyMark';
import { useFeedScroll, type FeedJump } from './useFeedScroll';
import { usePostHandlers } from './usePostHandlers';
import { usePostActions } from './usePostActions';
import './community.css';

export interface UpdatesPanelProps {
  isAuthenticated?: boolean;
  onNavigate(section: string): void;
  openLink?: LinkOpener;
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
  const [jump, setJump] = useState<FeedJump | null>(null);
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

  const { scrollArea, onAreaScroll, onMediaLoad, dropJumpAnchor } = useFeedScroll({
    loading,
    postCount: displayed.length,
    page,
    userNavigated,
    jump,
    setJump,
    shownPage: pageQuery.data?.page,
    fetching: pageQuery.isFetching,
    missedText: t('web.community.pinned_post_could_not_be_found_in_this_page'),
    setNotice,
  });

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
    dropJumpAnchor();
    setUserNavigated(false);
    setExpandedId(null);
    setPage(next);
  };

  const { onReact, onAction, onShare, onCopy } = usePostHandlers({ isAuthenticated, onNavigate, openLink, setNotice, react, trackClick, markCopied });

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
        <FeedHeader
          isAuthenticated={isAuthenticated}
          figures={figures}
          unread={unreadQuery.data ?? 0}
          pinned={pinned}
          onJumpToPinned={jumpToPinned}
        />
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
      {pageCount > 1 && <FeedPager page={page} pageCount={pageCount} onGoTo={goToPage} />}
      {react.isError && <FeedError error={react.error} reading={{ fallback: t('web.community.your_reaction_could_not_be_saved'), anyMessage: true }} />}
      {markRead.isError && <FeedError error={markRead.error} reading={{ fallback: t('web.community.the_community_post_could_not_be_marked_as_read'), anyMessage: true }} />}
      {preview && <ImagePreview image={preview} onClose={() => setPreview(null)} />}
    </div>
  );
}
