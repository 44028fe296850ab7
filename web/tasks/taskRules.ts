// What a task card and its action button show, decided from the task and the button's state alone.

export interface TaskClaimRecord {
  id: string;
  claimedAt: string;
}

export interface TaskItem {
  id: string;
  title: string;
  description?: string | null;
  linkUrl: string;
  isRepeatable: boolean;
  latestClaim?: TaskClaimRecord | null;
  cooldownRemainingSeconds: number;
  claimableNow: boolean;
  displayRewardText?: string | null;
  rewardType?: string | null;
  actionLabel?: string | null;
}

/** A text to show: a screen-text key (with its values) or a literal. */
export type ShownText = { key: string; values?: Record<string, string | number> } | { text: string };

/** The per-task state the action button keeps. */
export interface TaskActionState {
  canClaim: boolean;
  secondsLeft: number;
  viewToken: string | null;
  error: string | null;
  opening: boolean;
}

export const initialTaskActionState: TaskActionState = {
  canClaim: false,
  secondsLeft: 0,
  viewToken: null,
  error: null,
  opening: false,
};

export interface TaskButtonInput {
  task: TaskItem;
  state: Pick<TaskActionState, 'canClaim' | 'secondsLeft' | 'opening'>;
  /** This task's claim is in flight. */
  pending: boolean;
  accountFrozen: boolean;
}

/** A one-time task is done once it has been claimed. */
export function isTaskDone(task: TaskItem): boolean {
  return !task.isRepeatable && Boolean(task.latestClaim);
}

export function cooldownSeconds(task: TaskItem): number {
  return task.cooldownRemainingSeconds > 0 ? task.cooldownRemainingSeconds : 0;
}

export function isTaskBlocked(task: TaskItem): boolean {
  return !task.claimableNow || isTaskDone(task) || cooldownSeconds(task) > 0;
}

export function taskButtonLabel({ task, state, pending, accountFrozen }: TaskButtonInput): ShownText {
  if (accountFrozen) return { key: 'web.tasks.account_frozen' };
  if (pending) return { key: 'web.tasks.claiming' };
  if (isTaskDone(task)) return { key: 'web.tasks.completed' };
  if (cooldownSeconds(task) > 0) return { text: `${cooldownSeconds(task)}s` };
  if (state.opening) return { key: 'web.tasks.opening' };
  if (state.canClaim) return { key: 'web.tasks.claim_reward' };
  if (state.secondsLeft > 0) return { key: 'web.tasks.verifying_value1_s', values: { value1: state.secondsLeft } };
  return task.actionLabel ? { text: task.actionLabel } : { key: 'web.tasks.claim' };
}

export function taskButtonDisabled({ task, state, pending, accountFrozen }: TaskButtonInput): boolean {
  return accountFrozen || pending || isTaskBlocked(task) || state.opening || state.secondsLeft > 0;
}

export interface TaskBadge {
  label: ShownText;
  highlighted: boolean;
}

export function taskBadge(task: TaskItem): TaskBadge {
  if (task.claimableNow) return { label: { key: 'web.tasks.claimable' }, highlighted: true };
  if (cooldownSeconds(task) > 0) return { label: { text: `${cooldownSeconds(task)}s` }, highlighted: false };
  if (isTaskDone(task)) return { label: { key: 'web.tasks.done' }, highlighted: false };
  return { label: { key: 'web.tasks.locked' }, highlighted: false };
}

/**
 * Host names count only as whole names (start of the text or after a separator), so that
 * "dropbox.com" is not taken for X's "x.com" nor "chat.me" for Telegram's "t.me".
 */
const hostName = (host: string) => new RegExp(`(^|[^a-z0-9-])${host.replace(/\./g, '\\.')}`);

const ACCENTS: readonly { matches: (text: string) => boolean; colour: string }[] = [
  { matches: (t) => t.includes('youtube') || hostName('youtu.be').test(t), colour: '#ef4444' },
  { matches: (t) => t.includes('twitter') || hostName('x.com').test(t), colour: '#38bdf8' },
  { matches: (t) => t.includes('telegram') || hostName('t.me').test(t), colour: '#2dd4ff' },
  { matches: (t) => t.includes('instagram'), colour: '#e879f9' },
  { matches: (t) => t.includes('facebook'), colour: '#3b82f6' },
  { matches: (t) => t.includes('discord'), colour: '#818cf8' },
  { matches: (t) => t.includes('tiktok'), colour: '#f472b6' },
];

export const TASK_PALETTE = ['#f59e0b', '#fb7185', '#a78bfa', '#38bdf8', '#2dd4bf', '#6bff2f'] as const;

/** The card's accent: the first matching network in table order, else the palette by list position. */
export function taskAccentColor(task: Pick<TaskItem, 'title' | 'description' | 'linkUrl'>, index: number): string {
  const text = [task.title ?? '', task.description ?? '', task.linkUrl ?? ''].join(' ').toLowerCase();
  const found = ACCENTS.find((accent) => accent.matches(text));
  if (found) return found.colour;
  const n = TASK_PALETTE.length;
  return TASK_PALETTE[((index % n) + n) % n];
}
