import { InfoTile } from '../shell';
import { groupBarWidth, groupCompletedShown, groupPercent, groupRewardText, groupTarget, type TaskGroupProgress } from './groupRules';
import { useShownText } from './useTasksTexts';

export function TaskGroupCard({ progress }: { progress: TaskGroupProgress }) {
  const { cmsText } = useShownText();
  const target = groupTarget(progress);
  const shown = groupCompletedShown(progress);
  const width = groupBarWidth(progress);
  const rewards = groupRewardText(progress.rewards);
  const description =
    progress.group.description || cmsText('web.tasks.value1_of_value2_required_tasks_completed', { value1: shown, value2: target });
  return (
    <article className="task-group" aria-label={progress.group.name}>
      <div className="task-card__head">
        <div>
          <h3 className="task-card__title">{progress.group.name}</h3>
          <p className="task-card__text">{description}</p>
        </div>
        <span className={progress.allCompleted ? 'badge-pill badge-pill--strong' : 'badge-pill'}>
          {progress.allCompleted ? cmsText('web.tasks.done') : `${groupPercent(progress)}%`}
        </span>
      </div>
      <div className="progress-bar" role="progressbar" aria-label={progress.group.name} aria-valuemin={0} aria-valuemax={100} aria-valuenow={width}>
        <div className="progress-bar__fill" style={{ width: `${width}%` }} />
      </div>
      <div className="task-card__tiles">
        <InfoTile label={cmsText('web.tasks.completed')} value={`${shown} / ${target}`} />
        <InfoTile label={cmsText('web.tasks.reward')} value={rewards ?? cmsText('web.tasks.not_configured')} />
      </div>
    </article>
  );
}
