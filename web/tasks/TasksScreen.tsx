// The tasks tab: every task with its view-and-claim button, then the task groups' extra rewards.
import { useCallback } from 'react';
import { useQuery } from '@tanstack/react-query';
import { TriangleAlert } from 'lucide-react';
import type { RavelbloomClient } from '../client/RavelbloomClient';
import { ErrorNotice, MutedText, SectionCard, useAccountFrozen, useClient, useSessionGate } from '../shell';
import { openTaskLink, type LinkOpener } from './openTaskLink';
import { taskGroupsQueryOptions, tasksQueryOptions } from './queries';
import { TaskCard } from './TaskCard';
import { TaskGroupCard } from './TaskGroupCard';
import { useClaimTask } from './useClaimTask';
import { useShownText } from './useTasksTexts';
import './tasks.css';

export function TasksScreen({ openLink = openTaskLink }: { openLink?: LinkOpener }) {
  const client = useClient();
  const accountFrozen = useAccountFrozen();
  const { cmsText } = useShownText();
  const frozenText = cmsText('web.tasks.task_actions_are_unavailable_while_your_account_is_frozen');
  return (
    <div className="tasks-screen">
      {accountFrozen && (
        <div className="tasks-frozen" role="alert">
          <TriangleAlert size={18} aria-hidden />
          <span>{frozenText}</span>
        </div>
      )}
      <TaskList client={client} accountFrozen={accountFrozen} frozenText={frozenText} openLink={openLink} />
      <SectionCard title={cmsText('web.tasks.extra_rewards')}>
        <TaskGroupList client={client} />
      </SectionCard>
    </div>
  );
}

interface TaskListProps {
  client: RavelbloomClient;
  accountFrozen: boolean;
  frozenText: string;
  openLink: LinkOpener;
}

function TaskList({ client, accountFrozen, frozenText, openLink }: TaskListProps) {
  const { cmsText } = useShownText();
  const tasks = useQuery(tasksQueryOptions(client, useSessionGate()));
  const claim = useClaimTask(client, accountFrozen, frozenText);
  const onClaim = useCallback((taskId: string, viewToken: string | null) => claim.mutate({ taskId, viewToken }), [claim]);
  const startView = useCallback((taskId: string) => client.startTaskView(taskId), [client]);
  const claimingId = claim.isPending ? claim.variables?.taskId : undefined;
  return (
    <SectionCard title={cmsText('web.tasks.tasks')}>
      {tasks.isPending && <MutedText>{cmsText('web.tasks.loading_tasks')}</MutedText>}
      {tasks.isError && <ErrorNotice error={tasks.error} onRetry={() => void tasks.refetch()} />}
      {tasks.data && tasks.data.length === 0 && <MutedText>{cmsText('web.tasks.no_tasks_available')}</MutedText>}
      {tasks.data && tasks.data.length > 0 && (
        <div className="task-grid">
          {tasks.data.map((task, index) => (
            <TaskCard
              key={task.id}
              index={index}
              task={task}
              pending={claimingId === task.id}
              accountFrozen={accountFrozen}
              onClaim={(viewToken) => onClaim(task.id, viewToken)}
              startView={startView}
              openLink={openLink}
            />
          ))}
        </div>
      )}
      {claim.isError && <ErrorNotice error={claim.error} />}
    </SectionCard>
  );
}

function TaskGroupList({ client }: { client: RavelbloomClient }) {
  const { cmsText } = useShownText();
  const groups = useQuery(taskGroupsQueryOptions(client, useSessionGate()));
  if (groups.isPending) return <MutedText>{cmsText('web.tasks.loading_extra_rewards')}</MutedText>;
  if (groups.isError) return <ErrorNotice error={groups.error} onRetry={() => void groups.refetch()} />;
  if (groups.data.length === 0) return <MutedText>{cmsText('web.tasks.no_extra_rewards_available')}</MutedText>;
  return (
    <div className="task-grid">
      {groups.data.map((progress) => (
        <TaskGroupCard key={progress.group.id} progress={progress} />
      ))}
    </div>
  );
}
