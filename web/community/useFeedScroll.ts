// Where the feed's scroll area stands: at the newest post (the bottom) while the list settles,
// unless the reader moved; at the pinned post after a jump to it, even as covers load above it.
import { useCallback, useEffect, useRef, type Dispatch, type SetStateAction } from 'react';
import type { FeedNotice } from './FeedParts';

const JUMP_OFFSET_PX = 12;
// Fractional scroll positions and rounding leave an area that is at its bottom a pixel or two short.
const BOTTOM_SLACK_PX = 2;

function findPostElement(area: HTMLElement, id: string): HTMLElement | null {
  for (const node of area.querySelectorAll<HTMLElement>('[data-post-id]')) if (node.dataset.postId === id) return node;
  return null;
}

export interface FeedJump {
  id: string;
  page: number;
}

export interface FeedScrollInput {
  loading: boolean;
  postCount: number;
  page: number;
  userNavigated: boolean;
  jump: FeedJump | null;
  setJump: Dispatch<SetStateAction<FeedJump | null>>;
  /** The page the list shows now. */
  shownPage: number | undefined;
  fetching: boolean;
  /** Shown when the pinned post is not on the page it was said to be on. */
  missedText: string;
  setNotice: Dispatch<SetStateAction<FeedNotice | null>>;
}

export function useFeedScroll({ loading, postCount, page, userNavigated, jump, setJump, shownPage, fetching, missedText, setNotice }: FeedScrollInput) {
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

  const scrollToBottom = useCallback(() => {
    const area = scrollArea.current;
    if (area) area.scrollTop = area.scrollHeight;
  }, []);

  // The newest post is at the bottom: show it whenever the list settles, unless the user moved.
  useEffect(() => {
    if (loading || postCount === 0 || userNavigated || jump) return;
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
  }, [loading, postCount, page, userNavigated, jump, scrollToBottom]);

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
  useEffect(() => {
    if (!jump || fetching || shownPage !== jump.page) return;
    const frame = requestAnimationFrame(() => {
      if (scrollToPost(jump.id, 'smooth')) jumpAnchor.current = jump.id;
      else setNotice({ text: missedText });
      setJump(null);
    });
    return () => cancelAnimationFrame(frame);
  }, [jump, fetching, shownPage, missedText, scrollToPost, setJump, setNotice]);

  const dropJumpAnchor = useCallback(() => {
    jumpAnchor.current = null;
  }, []);

  return { scrollArea, onAreaScroll, onMediaLoad, dropJumpAnchor };
}
