// Tasks: a claim needs a view opened on the service, kept open for the task's viewing time,
// and then answered with that view's token; one-time tasks pay once, repeatable ones after a cooldown.
import { badRequest, conflict, notFound, text } from '../http.js';
import type { Context, Router } from '../router.js';
import type { Sim } from '../sim.js';
import type { Task, User } from '../state.js';
import { creditPoints } from '../ledger.js';

function taskState(sim: Sim, user: User, task: Task) {
  const claims = sim.state.taskClaims.filter((c) => c.userId === user.id && c.taskId === task.id);
  const latest = claims.at(-1) ?? null;
  let cooldownRemainingSeconds = 0;
  if (latest && task.isRepeatable) {
    const left = Date.parse(latest.claimedAt) + task.cooldownSeconds * 1000 - sim.now();
    cooldownRemainingSeconds = Math.max(0, Math.ceil(left / 1000));
  }
  const done = !task.isRepeatable && latest !== null;
  return { latest, cooldownRemainingSeconds, done, claimableNow: !done && cooldownRemainingSeconds === 0 };
}

function taskView(sim: Sim, user: User, task: Task) {
  const state = taskState(sim, user, task);
  return {
    id: task.id,
    title: task.title,
    description: task.description,
    linkUrl: task.linkUrl,
    isRepeatable: task.isRepeatable,
    cooldownSeconds: task.cooldownSeconds,
    requiredViewSeconds: task.requiredViewSeconds,
    latestClaim: state.latest ? { id: state.latest.id, claimedAt: state.latest.claimedAt } : null,
    cooldownRemainingSeconds: state.cooldownRemainingSeconds,
    claimableNow: state.claimableNow,
    displayRewardText: task.displayRewardText,
    rewardType: task.rewardType,
    rewardPoints: task.rewardPoints,
    actionLabel: task.actionLabel,
  };
}

function groupProgress(sim: Sim, user: User) {
  return sim.state.taskGroups.map((group) => {
    const tasks = sim.state.tasks.filter((t) => t.groupId === group.id);
    const completedCount = tasks.filter((t) => sim.state.taskClaims.some((c) => c.userId === user.id && c.taskId === t.id)).length;
    const required = group.requiredTaskCount ?? tasks.length;
    return {
      group: { id: group.id, name: group.name, description: group.description },
      requiredTaskCount: group.requiredTaskCount,
      totalTasks: tasks.length,
      completedCount,
      // A group without tasks to do is never complete: it would pay for nothing.
      allCompleted: required > 0 && completedCount >= required,
      taskIds: tasks.map((t) => t.id),
      rewards: group.rewards.map((r) => ({ displayRewardText: r.displayRewardText, rewardType: r.rewardType })),
    };
  });
}

function findTask(sim: Sim, id: string): Task {
  const task = sim.state.tasks.find((t) => t.id === id);
  if (!task) throw notFound('Task not found.');
  return task;
}

function startView({ sim, user, params }: Context) {
  const task = findTask(sim, params.taskId);
  if (!taskState(sim, user, task).claimableNow) throw conflict('This task cannot be claimed right now.', 'task_not_claimable');
  const viewToken = `tv_${sim.token(18)}`;
  sim.state.taskViews.set(viewToken, { token: viewToken, userId: user.id, taskId: task.id, startedAt: sim.now(), requiredViewSeconds: task.requiredViewSeconds, used: false });
  return { viewToken, requiredViewSeconds: task.requiredViewSeconds, linkUrl: task.linkUrl };
}

/** The view a claim answers: issued to this user for this task, unused, and open for the whole viewing time. */
function checkView(sim: Sim, user: User, task: Task, token: string) {
  if (!token) throw badRequest('Open the task before claiming its reward.', 'task_view_required');
  const view = sim.state.taskViews.get(token);
  if (!view || view.userId !== user.id || view.taskId !== task.id || view.used) {
    throw badRequest('Task verification failed. Open the task again.', 'task_view_invalid');
  }
  const waitMs = view.startedAt + view.requiredViewSeconds * 1000 - sim.now();
  if (waitMs > 0) throw badRequest(`Keep the task open for ${Math.ceil(waitMs / 1000)} more seconds.`, 'task_view_incomplete');
  return view;
}

function claim({ sim, user, body, params }: Context) {
  const task = findTask(sim, params.taskId);
  const state = taskState(sim, user, task);
  if (state.done) throw conflict('You have already completed this task.', 'task_already_claimed');
  if (state.cooldownRemainingSeconds > 0) {
    throw conflict(`This task can be claimed again in ${state.cooldownRemainingSeconds} seconds.`, 'task_cooldown');
  }
  checkView(sim, user, task, text(body, 'viewToken', { required: false })).used = true;
  const record = { id: sim.id('clm'), userId: user.id, taskId: task.id, claimedAt: sim.iso() };
  sim.state.taskClaims.push(record);
  creditPoints(sim, user, 'free', task.rewardPoints);
  sim.record({ userId: user.id, type: 'tasks', direction: 'credit', title: `Task Reward · ${task.title}`, amountText: `+${task.rewardPoints} points`, description: task.title });
  rewardCompletedGroups(sim, user);
  return { claim: { id: record.id, claimedAt: record.claimedAt }, rewardPoints: task.rewardPoints, message: 'Reward claimed.' };
}

function rewardCompletedGroups(sim: Sim, user: User) {
  for (const progress of groupProgress(sim, user)) {
    if (!progress.allCompleted) continue;
    const aggregateKey = `group:${user.id}:${progress.group.id}`;
    if (sim.state.history.some((h) => h.aggregateKey === aggregateKey)) continue;
    const group = sim.state.taskGroups.find((g) => g.id === progress.group.id)!;
    const points = group.rewards.reduce((sum, r) => sum + r.rewardPoints, 0);
    creditPoints(sim, user, 'free', points);
    sim.record({ userId: user.id, type: 'tasks', direction: 'credit', title: `Task Group Reward · ${group.name}`, amountText: `+${points} points`, description: group.name, aggregateKey });
    sim.notify(user.id, 'Extra reward unlocked', `You completed ${group.name} and earned ${points} points.`, 'reward');
  }
}

export function registerTaskRoutes(router: Router) {
  router.add('GET', '/tasks', { auth: true }, ({ sim, user }) => sim.state.tasks.map((t) => taskView(sim, user, t)));
  router.add('GET', '/me/task-groups', { auth: true }, ({ sim, user }) => groupProgress(sim, user));
  router.add('POST', '/tasks/{taskId}/view', { auth: true, mutating: true }, startView);
  router.add('POST', '/tasks/{taskId}/claim', { auth: true, mutating: true }, claim);
}
