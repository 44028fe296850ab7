// The signed-in user's referral code and the users who registered with it.
import type { Router } from '../router.js';
import { referralsView } from '../referrals.js';

export function registerReferralRoutes(router: Router) {
  router.add('GET', '/me/referral-code', { auth: true }, ({ user }) => ({ code: user.referralCode }));
  router.add('GET', '/me/referrals', { auth: true }, ({ sim, user }) => referralsView(sim, user));
}
