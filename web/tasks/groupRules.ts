// Task-group progress: the target, the percentage on the badge, the bar and the reward line.

export interface GroupReward {
  displayRewardText?: string | null;
  rewardType?: string | null;
}

export interface TaskGroupProgress {
  group: { id: string; name: string; description?: string | null };
  requiredTaskCount?: number | null;
  totalTasks: number;
  completedCount: number;
  allCompleted: boolean;
  rewards?: GroupReward[] | null;
}

type Counts = Pick<TaskGroupProgress, 'requiredTaskCount' | 'totalTasks' | 'completedCount'>;

/** Tasks needed: the required count, or all tasks of the group when none is set. */
export function groupTarget(progress: Counts): number {
  return progress.requiredTaskCount ?? progress.totalTasks;
}

/** The rounded percentage, unclamped: the badge may read above 100 %. */
export function groupPercent(progress: Counts): number {
  const target = groupTarget(progress);
  return target > 0 ? Math.round((progress.completedCount / target) * 100) : 0;
}

/** The bar's width in percent, kept within the bar. */
export function groupBarWidth(progress: Counts): number {
  return Math.min(100, Math.max(0, groupPercent(progress)));
}

/** Completed tasks counted toward the target, never beyond it. */
export function groupCompletedShown(progress: Counts): number {
  return Math.min(progress.completedCount, groupTarget(progress));
}

/** The rewards joined by " + "; null when the group has none configured. */
export function groupRewardText(rewards: GroupReward[] | null | undefined): string | null {
  if (!rewards || rewards.length === 0) return null;
  return rewards.map((r) => r.displayRewardText || r.rewardType || 'Reward').join(' + ');
}
