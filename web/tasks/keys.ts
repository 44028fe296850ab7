// The query keys of the tasks and referrals screens, in one place so invalidations cannot misspell them.
export const taskKeys = {
  tasks: () => ['web-tasks'] as const,
  taskGroups: () => ['web-task-groups'] as const,
  referralCode: () => ['web-referral-code'] as const,
  referrals: () => ['web-referrals'] as const,
};
