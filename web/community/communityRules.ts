// The feed's pure rules: collapsed text, compact counts, the pinned post's page, video sources,
// share text, the displayed order and its day separators.

export const COLLAPSED_LENGTH = 220;

export interface PostText {
  content: string;
  summary: string;
}

/** What a collapsed post shows: its summary, or its content cut at 220 characters. */
export function collapsedText({ content, summary }: PostText): string {
  if (summary) return summary;
  if (content.length <= COLLAPSED_LENGTH) return content;
  return `${content.slice(0, COLLAPSED_LENGTH).trim()}...`;
}

/** "Read Post" is offered only when expanding shows more than the collapsed text. */
export function canExpand({ content, summary }: PostText): boolean {
  return content !== '' && (summary !== '' || content.length > COLLAPSED_LENGTH);
}

function compact(value: number, unit: number, suffix: string): string {
  const rounded = Math.round((value / unit) * 10) / 10;
  return `${String(rounded).replace(/\.0$/, '')}${suffix}`;
}

/** 1500 → "1.5K", 2500000 → "2.5M"; missing and negative counts read as 0. */
export function formatCompactCount(value: number | null | undefined): string {
  const whole = Math.max(0, Math.trunc(Number.isFinite(value) ? (value as number) : 0));
  if (whole >= 1_000_000) return compact(whole, 1_000_000, 'M');
  if (whole >= 1_000) return compact(whole, 1_000, 'K');
  return String(whole);
}

export const PAGE_SIZE = 12;

/** Page size before any page has loaded: the signed-in and public feeds differ. */
export function fallbackPageSize(isAuthenticated: boolean): number {
  return isAuthenticated ? 50 : 12;
}

/** The page (from 1) holding the post at a zero-based position. */
export function pinnedPage(position: number, pageSize: number): number {
  return Math.floor(position / pageSize) + 1;
}

/** True for a text whose path ends in .mp4 or .webm; an unparsable text is no video. */
export function isCommunityVideoUrl(url: string): boolean {
  try {
    return /\.(mp4|webm)$/i.test(new URL(url, 'https://placeholder.invalid').pathname);
  } catch {
    return false;
  }
}

/** Where a video cover plays from: media paths of the service are taken against the API. */
export function resolveVideoSource(coverImageUrl: string, apiBaseUrl: string): string {
  const src = coverImageUrl.trim();
  if (/^https?:\/\//i.test(src)) return src;
  const base = apiBaseUrl.replace(/\/+$/, '');
  if (src.startsWith('/api/media/')) return `${base.replace(/\/api$/, '')}${src}`;
  if (src.startsWith('/media/')) return `${base}${src}`;
  return src;
}

/** "m:ss"; negative or unknown times read "0:00". */
export function formatMediaTime(seconds: number): string {
  if (!Number.isFinite(seconds) || seconds < 0) return '0:00';
  const whole = Math.floor(seconds);
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
}

export interface ShareSource {
  title: string;
  content: string;
  actionType: string;
  actionValue: string;
}

export function buildShareText(post: ShareSource, publicWebsite: string): string {
  const parts = [post.title, post.content, post.actionType === 'external_url' ? post.actionValue : '', publicWebsite];
  return parts.filter((part) => part.trim() !== '').join('\n\n');
}

export interface TimedPost {
  id: string;
  publishedAt: string;
  createdAt: string;
}

export function postTime(post: Pick<TimedPost, 'publishedAt' | 'createdAt'>): string {
  return post.publishedAt || post.createdAt;
}

function timeValue(post: TimedPost): number {
  const value = Date.parse(postTime(post));
  return Number.isNaN(value) ? 0 : value;
}

/** The page's posts and the opened post (when it is not among them), oldest first. */
export function displayedPosts<P extends TimedPost>(pagePosts: readonly P[], opened: P | null): P[] {
  const all = opened && !pagePosts.some((p) => p.id === opened.id) ? [...pagePosts, opened] : [...pagePosts];
  return all.sort((a, b) => timeValue(a) - timeValue(b));
}

function localDay(time: string): string {
  const date = new Date(time);
  if (!time || Number.isNaN(date.getTime())) return '';
  return `${date.getFullYear()}-${date.getMonth()}-${date.getDate()}`;
}

/** Ids of the posts that open a new local calendar day (the first post always does). */
export function dayStarts(posts: readonly TimedPost[]): Set<string> {
  const starts = new Set<string>();
  let previous: string | null = null;
  for (const post of posts) {
    const day = localDay(postTime(post));
    if (previous === null || day !== previous) starts.add(post.id);
    previous = day;
  }
  return starts;
}

export function dayLabel(time: string, locale?: string): string {
  const date = new Date(time);
  if (!time || Number.isNaN(date.getTime())) return '';
  return date.toLocaleDateString(locale, { month: 'long', day: 'numeric' });
}

export interface CommunityStats {
  usersTotal?: number;
  onlineNow?: number;
  showUsersTotal?: boolean;
  showOnlineNow?: boolean;
}

/** The header's figures as {key, count} pairs; a figure is hidden only by an explicit false. */
export function headerFigures(stats: CommunityStats | undefined): { key: 'members' | 'online'; count: string }[] {
  if (!stats) return [];
  const figures: { key: 'members' | 'online'; count: string }[] = [];
  if (stats.showUsersTotal !== false && stats.usersTotal !== undefined) figures.push({ key: 'members', count: formatCompactCount(stats.usersTotal) });
  if (stats.showOnlineNow !== false && stats.onlineNow !== undefined) figures.push({ key: 'online', count: formatCompactCount(stats.onlineNow) });
  return figures;
}

export const ZOOM_STEP = 0.12;
export const ZOOM_MIN = 1;
export const ZOOM_MAX = 4;

/** One wheel step: down zooms out, up zooms in; two decimals, kept between 1 and 4. */
export function nextZoom(zoom: number, deltaY: number): number {
  if (deltaY === 0) return zoom;
  const next = zoom + (deltaY > 0 ? -ZOOM_STEP : ZOOM_STEP);
  return Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, Math.round(next * 100) / 100));
}
