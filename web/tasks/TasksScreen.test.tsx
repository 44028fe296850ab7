// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, screen, within } from '@testing-library/react';
import { decodeTaskGroups, decodeTasks, decodeTaskView } from '../client';
import { TasksScreen } from './TasksScreen';
import { renderTasksScreen } from './testing';
import type { FakeClientMethods } from '../test-support/fakeClient';

// Only timeouts are faked: the countdown and the query cache's notifications run when a test moves the clock.
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const TASK = {
  id: 'task_video',
  title: 'Watch the intro video',
  description: 'Two minutes.',
  linkUrl: 'https://youtu.be/intro',
  isRepeatable: false,
  latestClaim: null,
  cooldownRemainingSeconds: 0,
  claimableNow: true,
  displayRewardText: '+40 points',
  rewardType: 'points',
  actionLabel: 'Watch',
};
const GROUP = {
  group: { id: 'g1', name: 'Getting Started', description: null },
  requiredTaskCount: 3,
  totalTasks: 5,
  completedCount: 4,
  allCompleted: false,
  rewards: [{ displayRewardText: '+100 bonus points', rewardType: 'points' }, { displayRewardText: null, rewardType: 'badge' }],
};

/** Lets answered requests and the cache's zero-delay notifications run, without moving the countdown. */
const flush = async () => {
  for (let i = 0; i < 5; i += 1) await act(() => vi.advanceTimersByTimeAsync(0));
};
const card = (title: string) => screen.getByRole('article', { name: title });
const actionButton = (title = TASK.title) => within(card(title)).getAllByRole('button').at(-1)!;

function setup(tasks: unknown[] = [TASK], extra: FakeClientMethods = {}, frozen = false) {
  const openLink = vi.fn(async () => undefined);
  const client = {
    tasks: vi.fn(async () => decodeTasks(tasks)),
    taskGroupProgress: vi.fn(async () => decodeTaskGroups([GROUP])),
    startTaskView: vi.fn(async () => decodeTaskView({ viewToken: 'tv_1', requiredViewSeconds: 15 })),
    claimTask: vi.fn(async (_taskId: string, _args: unknown) => ({ message: "Reward claimed." })),
    ...extra,
  };
  const view = renderTasksScreen(<TasksScreen openLink={openLink} />, { client, frozen });
  return { ...view, client, openLink };
}

// Generous: each test renders the whole screen, which a busy machine can make slow.
describe('TasksScreen', { timeout: 30_000 }, () => {
  it('opens the link, counts the viewing time down once a second, then claims with the view token and refreshes', async () => {
    const { client, openLink, queryClient } = setup();
    await flush();
    expect(actionButton()).toHaveTextContent('Watch');
    fireEvent.click(actionButton());
    await flush();
    expect(client.startTaskView).toHaveBeenCalledWith('task_video');
    expect(openLink).toHaveBeenCalledWith('https://youtu.be/intro');
    expect(actionButton()).toHaveTextContent('Verifying 15s');
    expect(actionButton()).toBeDisabled();
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(actionButton()).toHaveTextContent('Verifying 14s');
    // One second at a time: each tick is set after the previous one has been drawn.
    for (let second = 0; second < 13; second += 1) await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(actionButton()).toHaveTextContent('Verifying 1s');
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(actionButton()).toHaveTextContent('Claim Reward');
    expect(actionButton()).toBeEnabled();

    const dashboard = vi.fn(async () => ({}));
    queryClient.setQueryData(['web-dashboard'], {});
    queryClient.getQueryCache().build(queryClient, { queryKey: ['web-dashboard'], queryFn: dashboard });
    vi.mocked(client.tasks).mockResolvedValue(decodeTasks([{ ...TASK, claimableNow: false, latestClaim: { id: 'c1', claimedAt: '2026-12-14T10:00:00Z' } }]));
    fireEvent.click(actionButton());
    await flush();
    expect(client.claimTask).toHaveBeenCalledWith('task_video', { viewToken: 'tv_1' });
    expect(queryClient.getQueryState(['web-dashboard'])?.isInvalidated).toBe(true);
    expect(client.tasks).toHaveBeenCalledTimes(2);
    expect(client.taskGroupProgress).toHaveBeenCalledTimes(2);
    expect(actionButton()).toHaveTextContent('Completed');
    expect(within(card(TASK.title)).getByText('Done')).toBeInTheDocument();
    expect(within(card(TASK.title)).getByText(/^Last claimed:/)).toBeInTheDocument();
  });

  it('a repeatable task starts afresh once the refreshed list brings its new claim and cooldown', async () => {
    const daily = { ...TASK, isRepeatable: true };
    const claimedAt = '2026-12-14T10:00:00Z';
    const { client, queryClient } = setup([daily], { startTaskView: vi.fn(async () => decodeTaskView({ viewToken: 'tv_d', requiredViewSeconds: 0 })) });
    await flush();
    fireEvent.click(actionButton());
    await flush();
    vi.mocked(client.tasks).mockResolvedValue(decodeTasks([{ ...daily, claimableNow: false, cooldownRemainingSeconds: 86_400, latestClaim: { id: 'c1', claimedAt } }]));
    fireEvent.click(actionButton());
    await flush();
    expect(actionButton()).toHaveTextContent('86400s');
    expect(actionButton()).toBeDisabled();
    // The cooldown is over: the button is idle again, not still holding the used view.
    vi.mocked(client.tasks).mockResolvedValue(decodeTasks([{ ...daily, latestClaim: { id: 'c1', claimedAt } }]));
    await act(() => queryClient.invalidateQueries({ queryKey: ['web-tasks'] }));
    await flush();
    expect(actionButton()).toHaveTextContent('Watch');
    expect(actionButton()).toBeEnabled();
  });

  it('a task without viewing time can be claimed as soon as its link opens', async () => {
    const { client } = setup([TASK], { startTaskView: vi.fn(async () => decodeTaskView({ viewToken: 'tv_0', requiredViewSeconds: 0 })) });
    await flush();
    fireEvent.click(actionButton());
    await flush();
    expect(actionButton()).toHaveTextContent('Claim Reward');
    fireEvent.click(actionButton());
    await flush();
    expect(client.claimTask).toHaveBeenCalledWith('task_video', { viewToken: 'tv_0' });
  });

  it.each([
    ['the failure\'s message', new Error('This task cannot be claimed right now.'), 'This task cannot be claimed right now.'],
    ['the fallback text', new Error(''), 'Task verification failed.'],
  ])('a failed view shows %s under the button and opens nothing', async (_case, error, text) => {
    const { openLink } = setup([TASK], { startTaskView: vi.fn(async () => Promise.reject(error)) });
    await flush();
    fireEvent.click(actionButton());
    await flush();
    expect(within(card(TASK.title)).getByRole('alert')).toHaveTextContent(text);
    expect(openLink).not.toHaveBeenCalled();
    expect(actionButton()).toHaveTextContent('Watch');
    expect(actionButton()).toBeEnabled();
  });

  it('a link that is not a web address is never opened nor viewed', async () => {
    const { client, openLink } = setup([{ ...TASK, linkUrl: 'javascript:alert(1)' }]);
    await flush();
    fireEvent.click(actionButton());
    await flush();
    expect(within(card(TASK.title)).getByRole('alert')).toHaveTextContent('Task verification failed.');
    expect(client.startTaskView).not.toHaveBeenCalled();
    expect(openLink).not.toHaveBeenCalled();
  });

  it('a refused claim shows under the list until the next claim, which sends the same token', async () => {
    const claimTask = vi.fn().mockRejectedValueOnce(new Error('Keep the task open for 9 more seconds.'));
    setup([TASK], { startTaskView: vi.fn(async () => decodeTaskView({ viewToken: 'tv_9', requiredViewSeconds: 0 })), claimTask });
    await flush();
    fireEvent.click(actionButton());
    await flush();
    fireEvent.click(actionButton());
    await flush();
    const tasksCard = screen.getByRole('heading', { name: 'Tasks' }).parentElement!;
    expect(within(tasksCard).getByText('Keep the task open for 9 more seconds.')).toBeInTheDocument();
    expect(actionButton()).toHaveTextContent('Claim Reward');
    let resolveClaim: () => void = () => undefined;
    claimTask.mockImplementationOnce(() => new Promise<void>((r) => (resolveClaim = r)));
    fireEvent.click(actionButton());
    await flush();
    expect(actionButton()).toHaveTextContent('Claiming...');
    expect(within(tasksCard).queryByText('Keep the task open for 9 more seconds.')).toBeNull();
    expect(claimTask.mock.calls.map((c) => c[1])).toEqual([{ viewToken: 'tv_9' }, { viewToken: 'tv_9' }]);
    resolveClaim();
    await flush();
  });

  it('a frozen account sees the warning and every action button disabled', async () => {
    setup([TASK, { ...TASK, id: 't2', title: 'Daily', isRepeatable: true }], {}, true);
    await flush();
    expect(screen.getAllByRole('alert')[0]).toHaveTextContent('Task actions are unavailable while your account is frozen.');
    for (const title of [TASK.title, 'Daily']) {
      expect(actionButton(title)).toHaveTextContent('Account Frozen');
      expect(actionButton(title)).toBeDisabled();
    }
  });

  it('shows a card per task with its badge, reward and repeat tiles and accent', async () => {
    const cooling = { ...TASK, id: 't3', title: 'Daily check-in', description: null, linkUrl: 'https://example.test/n', isRepeatable: true, claimableNow: false, cooldownRemainingSeconds: 42, displayRewardText: null, rewardType: 'free_hits', latestClaim: { id: 'c', claimedAt: '2026-12-14T10:00:00Z' } };
    setup([TASK, cooling]);
    await flush();
    const first = within(card(TASK.title));
    expect(first.getByText('Claimable')).toBeInTheDocument();
    expect(first.getByText('+40 points')).toBeInTheDocument();
    expect(first.getByText('One-time')).toBeInTheDocument();
    expect(card(TASK.title).style.getPropertyValue('--task-accent')).toBe('#ef4444');
    const second = within(card('Daily check-in'));
    expect(second.getAllByText('42s')).toHaveLength(2);
    expect(actionButton('Daily check-in')).toBeDisabled();
    expect(second.getByText('Free Hits')).toBeInTheDocument();
    expect(second.getByText('Repeatable')).toBeInTheDocument();
    expect(card('Daily check-in').style.getPropertyValue('--task-accent')).toBe('#fb7185');
  });

  it('shows group progress over its target: percentage unclamped, full bar, counts capped', async () => {
    setup();
    await flush();
    const group = within(screen.getByRole('article', { name: 'Getting Started' }));
    expect(group.getByText('133%')).toBeInTheDocument();
    expect(group.getByRole('progressbar')).toHaveAttribute('aria-valuenow', '100');
    expect(group.getByText('3 / 3')).toBeInTheDocument();
    expect(group.getByText('3 of 3 required tasks completed')).toBeInTheDocument();
    expect(group.getByText('+100 bonus points + badge')).toBeInTheDocument();
  });

  it.each([
    ['loading', () => new Promise(() => undefined), 'Loading tasks...', 'Loading extra rewards...'],
    ['empty', async () => [], 'No tasks available.', 'No extra rewards available.'],
  ])('%s states of both lists', async (_case, answer, tasksText, groupsText) => {
    renderTasksScreen(<TasksScreen openLink={vi.fn()} />, { client: { tasks: vi.fn(answer as never), taskGroupProgress: vi.fn(answer as never) } });
    await flush();
    expect(screen.getByText(tasksText)).toBeInTheDocument();
    expect(screen.getByText(groupsText)).toBeInTheDocument();
  });

  it('load failures show their message with Try again in place of the lists, without the empty texts', async () => {
    const fail = vi.fn(async () => Promise.reject(new Error('Service unavailable.')));
    renderTasksScreen(<TasksScreen openLink={vi.fn()} />, { client: { tasks: fail, taskGroupProgress: fail } });
    await flush();
    const alerts = screen.getAllByRole('alert');
    expect(alerts.map((a) => a.querySelector('span')?.textContent)).toEqual(['Service unavailable.', 'Service unavailable.']);
    expect(screen.queryByText('No tasks available.')).toBeNull();
    expect(screen.queryByText('No extra rewards available.')).toBeNull();
    fireEvent.click(within(alerts[0]).getByRole('button', { name: 'Try again' }));
    await flush();
    expect(fail).toHaveBeenCalledTimes(3);
  });

  it('a group without a target reads 0% and 0 / 0, and unset rewards read "Not configured"', async () => {
    const empty = { ...GROUP, group: { id: 'g0', name: 'Soon', description: 'Coming later.' }, requiredTaskCount: null, totalTasks: 0, completedCount: 0, rewards: [] };
    setup([TASK], { taskGroupProgress: vi.fn(async () => decodeTaskGroups([empty, { ...GROUP, allCompleted: true }])) });
    await flush();
    const soon = within(screen.getByRole('article', { name: 'Soon' }));
    expect(soon.getByText('0%')).toBeInTheDocument();
    expect(soon.getByText('0 / 0')).toBeInTheDocument();
    expect(soon.getByText('Coming later.')).toBeInTheDocument();
    expect(soon.getByText('Not configured')).toBeInTheDocument();
    expect(within(screen.getByRole('article', { name: 'Getting Started' })).getByText('Done')).toBeInTheDocument();
  });
});
