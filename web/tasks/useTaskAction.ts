// The state of one task's action button: the view step, the countdown of the viewing time, the claim.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { TaskViewResponse } from '../client';
import { failureText } from '../shell';
import { toTaskView } from './model';
import { isOpenableLink, type LinkOpener } from './openTaskLink';
import { initialTaskActionState, type TaskActionState, type TaskItem } from './taskRules';

export interface TaskActionDeps {
  task: TaskItem;
  accountFrozen: boolean;
  onClaim(viewToken: string | null): void;
  startView(taskId: string): Promise<TaskViewResponse>;
  openLink: LinkOpener;
  frozenText: string;
  failedText: string;
}

/**
 * The caller remounts the button (a React key) when the task's id, its last claim or its cooldown
 * changes, which returns this state to its initial values and cancels a running countdown.
 */
export function useTaskAction({ task, accountFrozen, onClaim, startView, openLink, frozenText, failedText }: TaskActionDeps) {
  const [state, setState] = useState<TaskActionState>(initialTaskActionState);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  const update = useCallback((change: Partial<TaskActionState>) => {
    if (mounted.current) setState((s) => ({ ...s, ...change }));
  }, []);

  useEffect(() => {
    if (state.secondsLeft <= 0) return;
    const timer = setTimeout(() => {
      setState((s) => {
        const secondsLeft = Math.max(0, s.secondsLeft - 1);
        return { ...s, secondsLeft, canClaim: secondsLeft === 0 ? true : s.canClaim };
      });
    }, 1000);
    return () => clearTimeout(timer);
  }, [state.secondsLeft]);

  const view = useCallback(async () => {
    if (accountFrozen) return update({ error: frozenText });
    if (!isOpenableLink(task.linkUrl)) return update({ error: failedText });
    update({ opening: true, error: null });
    try {
      const { viewToken, requiredViewSeconds } = toTaskView(await startView(task.id));
      await openLink(task.linkUrl);
      if (requiredViewSeconds <= 0) update({ viewToken, canClaim: true });
      else update({ viewToken, canClaim: false, secondsLeft: requiredViewSeconds });
    } catch (error) {
      update({ error: failureText(error, { fallback: failedText, anyMessage: true }) });
    } finally {
      update({ opening: false });
    }
  }, [accountFrozen, failedText, frozenText, openLink, startView, task.id, task.linkUrl, update]);

  const press = useCallback(() => {
    if (state.canClaim) onClaim(state.viewToken);
    else void view();
  }, [onClaim, state.canClaim, state.viewToken, view]);

  return { state, press };
}
