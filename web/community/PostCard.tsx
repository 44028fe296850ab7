// One post of the feed: sender line and badges, cover, title, text, actions, reactions and footer.
import { Check, Copy, ExternalLink, Eye, Pin, Share2 } from 'lucide-react';
import { useWebScreenTexts } from '../shell';
import { communityTexts } from '../shell/texts/screens/communityTexts';
import { canExpand, collapsedText, isCommunityVideoUrl, postTime, resolveVideoSource } from './communityRules';
import { CommunityVideoPlayer } from './CommunityVideoPlayer';
import type { Post, Reaction } from './model';
import type { PreviewImage } from './ImagePreview';

export interface PostCardProps {
  post: Post;
  isAuthenticated: boolean;
  expanded: boolean;
  readPending: boolean;
  actionPending: boolean;
  reactionPending: boolean;
  copied: boolean;
  apiBaseUrl: string;
  onToggle(): void;
  onAction(): void;
  onReact(key: string): void;
  onCopy(): void;
  onShare(): void;
  onOpenImage(image: PreviewImage): void;
  onMediaLoad(): void;
}

function useReactions(post: Post): Reaction[] {
  const { cmsText: t } = useWebScreenTexts(communityTexts);
  if (post.reactionOptions.length > 0) return post.reactionOptions;
  return [
    { key: 'like', label: t('web.community.reaction.like'), emoji: '👍' },
    { key: 'dislike', label: t('web.community.reaction.dislike'), emoji: '👎' },
    { key: 'love', label: t('web.community.reaction.love'), emoji: '❤️' },
  ];
}

function frameClass(post: Post, isAuthenticated: boolean): string {
  if (post.importance === 'critical') return 'post-card post-card--critical';
  if (post.importance === 'important') return 'post-card post-card--important';
  if (isAuthenticated && !post.isRead) return 'post-card post-card--unread';
  return 'post-card';
}

export function PostCard(props: PostCardProps) {
  const { post, isAuthenticated, expanded } = props;
  const { cmsText: t } = useWebScreenTexts(communityTexts);
  const reactions = useReactions(post);
  const time = postTime(post);
  const views = post.views.toLocaleString();
  const showAction = expanded && post.actionType !== 'none' && post.actionLabel !== '';
  const titleId = `post-title-${post.id}`;
  return (
    <article className={frameClass(post, isAuthenticated)} data-post-id={post.id} aria-labelledby={titleId}>
      <img className="post-card__avatar" src="/logo.png" width={40} height={40} alt={t('web.community.ravelbloom')} />
      <div className="post-card__body">
        <div className="post-card__sender">
          <span className="post-card__name">{t('web.community.ravelbloom_rvb')}</span>
          {isAuthenticated && !post.isRead && <span className="post-badge post-badge--new">{t('web.community.new')}</span>}
          {post.isPinned && (
            <span className="post-badge">
              <Pin size={12} aria-hidden /> {t('web.community.pinned')}
            </span>
          )}
          {post.importance === 'important' && <span className="post-badge post-badge--important">{t('web.community.importance.important')}</span>}
          {post.importance === 'critical' && <span className="post-badge post-badge--critical">{t('web.community.importance.critical')}</span>}
          <button type="button" className="post-card__share" aria-label={t('web.community.share_community_post')} title={t('web.community.share_community_post')} onClick={props.onShare}>
            <Share2 size={16} aria-hidden />
          </button>
        </div>
        <Cover post={post} apiBaseUrl={props.apiBaseUrl} onOpenImage={props.onOpenImage} onMediaLoad={props.onMediaLoad} />
        <h2 id={titleId} className="post-card__title">
          {post.title}
        </h2>
        <p className="post-card__text">{expanded ? post.content : collapsedText(post)}</p>
        <div className="post-card__actions">
          {canExpand(post) && (
            <button type="button" className="button button--secondary post-card__toggle" aria-expanded={expanded} disabled={props.readPending} onClick={props.onToggle}>
              {expanded ? t('web.community.show_less') : t('web.community.read_post')}
            </button>
          )}
          {showAction && (
            <button type="button" className="button button--primary post-card__cta" disabled={props.actionPending} onClick={props.onAction}>
              {props.actionPending ? t('web.community.opening') : post.actionLabel}
              {post.actionType === 'external_url' && <ExternalLink size={14} aria-hidden />}
            </button>
          )}
          <button
            type="button"
            className="post-card__copy"
            aria-label={props.copied ? t('web.community.post_copied') : t('web.community.copy_post_text')}
            title={props.copied ? t('web.community.copied') : t('web.community.copy_post_text')}
            onClick={props.onCopy}
          >
            {props.copied ? <Check size={16} aria-hidden /> : <Copy size={16} aria-hidden />}
          </button>
        </div>
        <div className="post-card__reactions">
          {reactions.map((reaction) => {
            const count = post.reactionCounts[reaction.key] ?? 0;
            return (
              <button
                key={reaction.key}
                type="button"
                className="post-reaction"
                aria-pressed={post.viewerReaction === reaction.key}
                aria-label={`${reaction.label}: ${count}`}
                disabled={props.reactionPending}
                onClick={() => props.onReact(reaction.key)}
              >
                <span aria-hidden>{reaction.emoji}</span> <span aria-hidden>{count}</span>
              </button>
            );
          })}
        </div>
        <footer className="post-card__footer">
          <time dateTime={time || undefined}>{time ? new Date(time).toLocaleString() : '—'}</time>
          <span className="post-card__views" title={t('web.community.views')} aria-label={t('web.community.value1_views', { value1: views })}>
            <Eye size={14} aria-hidden /> {views}
          </span>
        </footer>
      </div>
    </article>
  );
}

function Cover({ post, apiBaseUrl, onOpenImage, onMediaLoad }: Pick<PostCardProps, 'post' | 'apiBaseUrl' | 'onOpenImage' | 'onMediaLoad'>) {
  const url = post.coverImageUrl.trim();
  if (!url) return null;
  if (isCommunityVideoUrl(url)) {
    return <CommunityVideoPlayer src={resolveVideoSource(url, apiBaseUrl)} title={post.title} onMediaLoad={onMediaLoad} />;
  }
  return (
    <button type="button" className="post-card__cover" aria-label={post.title} onClick={() => onOpenImage({ src: post.coverImageUrl, alt: post.title })}>
      <img src={post.coverImageUrl} alt={post.title} loading="lazy" onLoad={onMediaLoad} />
    </button>
  );
}
