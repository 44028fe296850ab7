// Referrals: who registered with a user's code, which of them qualified, and the milestone
// rewards paid each time the count of invited users with a package reaches a rule's threshold again.
import { creditPoints } from './ledger.js';
import type { Sim } from './sim.js';
import type { ReferralMilestone, User } from './state.js';

function invitedBy(sim: Sim, user: User): User[] {
  return [...sim.state.users.values()].filter((u) => u.referredBy === user.id);
}

function packageCount(sim: Sim, user: User): number {
  return sim.state.userPackages.filter((p) => p.userId === user.id).length;
}

function packageQualifiedCount(sim: Sim, user: User): number {
  return invitedBy(sim, user).filter((u) => packageCount(sim, u) > 0).length;
}

/** Milestones reached and progress toward the next; a rule without a positive threshold is never reached. */
function milestoneProgress(rule: ReferralMilestone, packageQualified: number) {
  if (rule.threshold <= 0) return { completedMilestones: 0, currentMilestoneProgress: 0 };
  return { completedMilestones: Math.floor(packageQualified / rule.threshold), currentMilestoneProgress: packageQualified % rule.threshold };
}

export function referralsView(sim: Sim, user: User) {
  const invited = invitedBy(sim, user);
  const packageQualified = packageQualifiedCount(sim, user);
  return {
    code: user.referralCode,
    totalInvited: invited.length,
    qualifiedInvited: invited.filter((u) => u.emailVerifiedAt).length,
    packageQualifiedInvited: packageQualified,
    milestoneRules: sim.state.referralMilestones.map((rule) => ({
      id: rule.id,
      title: rule.title,
      description: rule.description,
      threshold: rule.threshold,
      rewardText: rule.rewardText,
      ...milestoneProgress(rule, packageQualified),
      packageQualifiedInvited: packageQualified,
    })),
    invited: invited.map((u) => ({
      id: `ref_${u.id}`,
      invitedUser: { id: u.id, nickname: u.nickname },
      appliedAt: u.referralAppliedAt,
      status: packageCount(sim, u) > 0 ? 'qualified' : u.emailVerifiedAt ? 'active' : 'pending',
      emailVerifiedAt: u.emailVerifiedAt,
      packagePurchaseQualifiedCount: packageCount(sim, u),
    })),
  };
}

/** Pays every milestone the referrer has reached and not been paid for; safe to call again. */
export function payReferralMilestones(sim: Sim, referrer: User) {
  const packageQualified = packageQualifiedCount(sim, referrer);
  for (const rule of sim.state.referralMilestones) {
    const { completedMilestones } = milestoneProgress(rule, packageQualified);
    for (let reached = 1; reached <= completedMilestones; reached += 1) {
      const aggregateKey = `referral-milestone:${referrer.id}:${rule.id}:${reached}`;
      if (sim.state.history.some((h) => h.aggregateKey === aggregateKey)) continue;
      if (rule.rewardPoints > 0) creditPoints(sim, referrer, 'free', rule.rewardPoints);
      const title = rule.title || 'Referral Milestone';
      sim.record({ userId: referrer.id, type: 'referrals', direction: 'credit', title: `Referral Milestone · ${title}`, amountText: rule.rewardText, description: title, aggregateKey });
      sim.notify(referrer.id, 'Referral milestone reached', `${title}: ${rule.rewardText}`, 'reward');
    }
  }
}
