// What the feed does when a reader acts on a post: react, follow its call to action,
// share or copy it. A failure or a refusal becomes the feed's notice.
import type { Dispatch, SetStateAction } from 'react';
import { buildSettings } from '../client/settings';
import { useWebScreenTexts } from '../shell';
import { communityTexts } from '../shell/texts/screens/communityTexts';
import { buildShareText } from './communityRules';
import type { FeedNotice } from './FeedParts';
import type { Post } from './model';
import type { LinkOpener } from './openPostLink';
import type { usePostActions } from './usePostActions';

type PostActions = ReturnType<typeof usePostActions>;

export interface PostHandlerInput {
  isAuthenticated: boolean;
  onNavigate(section: string): void;
  openLink: LinkOpener;
  setNotice: Dispatch<SetStateAction<FeedNotice | null>>;
  react: PostActions['react'];
  trackClick: PostActions['trackClick'];
  markCopied(id: string): void;
}

function isShareAbort(error: unknown): boolean {
  return typeof error === 'object' && error !== null && (error as { name?: unknown }).name === 'AbortError';
}

export function usePostHandlers({ isAuthenticated, onNavigate, openLink, setNotice, react, trackClick, markCopied }: PostHandlerInput) {
  const { cmsText: t } = useWebScreenTexts(communityTexts);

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
    setNotice({ error, text: t('web.community.the_update_action_could_not_be_opened') });
  }
};

const shareTextOf = (post: Post) => buildShareText(post, buildSettings.publicWebsite);
const onShare = async (post: Post) => {
  const text = shareTextOf(post);
  if (typeof navigator.share === 'function') {
    try {
      await navigator.share({ title: post.title, text });
    } catch (error) {
      if (!isShareAbort(error)) setNotice({ error, text: t('web.community.the_community_post_could_not_be_shared') });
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

  return { onReact, onAction, onShare, onCopy };
}
