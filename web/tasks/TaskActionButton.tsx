import type { TaskItem } from './taskRules';
import { taskButtonDisabled, taskButtonLabel } from './taskRules';
import { useTaskAction, type TaskActionDeps } from './useTaskAction';
import { useShownText } from './useTasksTexts';

export interface TaskActionButtonProps extends Omit<TaskActionDeps, 'frozenText' | 'failedText'> {
  task: TaskItem;
  /** This task's claim is in flight. */
  pending: boolean;
  /** The tasks list always passes true: the button uses the primary style. */
  accentButton: boolean;
}

export function TaskActionButton({ pending, accentButton, ...deps }: TaskActionButtonProps) {
  const { cmsText, show } = useShownText();
  const { state, press } = useTaskAction({
    ...deps,
    frozenText: cmsText('web.tasks.task_actions_are_unavailable_while_your_account_is_frozen'),
    failedText: cmsText('web.tasks.task_verification_failed'),
  });
  const input = { task: deps.task, state, pending, accountFrozen: deps.accountFrozen };
  return (
    <div className="task-action">
      <button
        type="button"
        className={accentButton ? 'button button--primary task-action__button' : 'button button--secondary task-action__button'}
        disabled={taskButtonDisabled(input)}
        onClick={press}
      >
        {show(taskButtonLabel(input))}
      </button>
      {state.error && (
        <p className="task-action__error" role="alert">
          {state.error}
        </p>
      )}
    </div>
  );
}
