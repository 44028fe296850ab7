import type { CSSProperties } from 'react';
import { InfoTile, formatDateTime, statusLabel } from '../shell';
import { TaskActionButton, type TaskActionButtonProps } from './TaskActionButton';
import { taskAccentColor, taskBadge, type TaskItem } from './taskRules';
import { useShownText } from './useTasksTexts';

type TaskCardProps = Omit<TaskActionButtonProps, 'accentButton'> & { index: number };

/** The button's state starts afresh when the task, its last claim or its cooldown changes. */
const actionKey = (task: TaskItem) => `${task.id}|${task.latestClaim?.id ?? ''}|${task.cooldownRemainingSeconds}`;

export function TaskCard({ index, ...action }: TaskCardProps) {
  const { task } = action;
  const { cmsText, show } = useShownText();
  const badge = taskBadge(task);
  const titleId = `task-title-${index}`;
  const accent = { '--task-accent': taskAccentColor(task, index) } as CSSProperties;
  return (
    <article className="task-card" style={accent} aria-labelledby={titleId}>
      <div className="task-card__head">
        <div>
          <h3 id={titleId} className="task-card__title">{task.title}</h3>
          {task.description && <p className="task-card__text">{task.description}</p>}
        </div>
        <span className={badge.highlighted ? 'badge-pill badge-pill--strong' : 'badge-pill'}>{show(badge.label)}</span>
      </div>
      <div className="task-card__tiles">
        <InfoTile label={cmsText('web.tasks.reward')} value={task.displayRewardText || statusLabel(task.rewardType)} />
        <InfoTile label={cmsText('web.tasks.repeat')} value={cmsText(task.isRepeatable ? 'web.tasks.repeatable' : 'web.tasks.one_time')} />
      </div>
      {task.latestClaim && (
        <p className="task-card__claimed">
          {cmsText('web.tasks.last_claimed')} {formatDateTime(task.latestClaim.claimedAt)}
        </p>
      )}
      <TaskActionButton key={actionKey(task)} {...action} accentButton />
    </article>
  );
}
