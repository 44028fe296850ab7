// The stand-in's whole state: one plain in-memory object, rebuilt on reset.
import type { FaultRule } from './faults.js';

export type UserStatus = 'active' | 'frozen' | 'banned';
export type TapMode = 'free' | 'premium';

export interface PointsPool {
  available: number;
  totalEarned: number;
  earnedByDay: Record<string, number>;
}

export interface User {
  id: string;
  email: string;
  username: string;
  nickname: string;
  passwordHash: string;
  status: UserStatus;
  emailVerifiedAt: string | null;
  createdAt: string;
  passwordChangedAt: string | null;
  twoFactor: { enabled: boolean; secret: string | null; pendingSecret: string | null; lastUsedAt: string | null; lastStep: number };
  profile: { firstName: string; lastName: string; nickname: string; dateOfBirth: string };
  preferences: {
    themePreference: 'dark' | 'light';
    languagePreference: string;
    notificationPreference: { inApp: boolean; email: boolean };
    preferredTapMode: TapMode;
  };
  referralCode: string;
  referredBy: string | null;
  referralAppliedAt: string | null;
  points: Record<TapMode, PointsPool>;
  freeUsage: { day: string; hits: number };
  passkeys: { id: string; name: string; createdAt: string; lastUsedAt: string | null }[];
  withdrawalWallet: {
    address: string | null;
    chainKey: string | null;
    pendingRequest: { id: string; requestedWalletAddress: string; requestedWalletChainKey: string | null; requestedAt: string; availableAt: string } | null;
  };
  walletConnections: Record<string, unknown>[];
  /** USDT paid for packages so far (decimal text). */
  packageSpentUsdt: string;
}

export interface PackagePlan {
  id: string;
  key: string;
  name: string;
  shortDescription: string;
  isCustom: boolean;
  fixedAmountUsdt: string;
  sortOrder: number;
  durationDays: number;
  dailyAllowedHits: number;
  interestPercent: string;
  accentColor: string;
  badgeIconName: string;
  customMinAmountUsdt?: string;
  customMaxAmountUsdt?: string;
  customBandsJson?: { minAmountUsdt: number; dailyHitsPer1000Usdt: number; interestPercent: number }[];
}

export interface UserPackage {
  id: string;
  userId: string;
  packagePlanId: string;
  packageKey: string;
  type: 'fixed' | 'custom';
  nameSnapshot: string;
  amountUsdtSnapshot: string;
  customAmountUsdt: string | null;
  interestPercentSnapshot: string;
  dailyAllowedHitsSnapshot: number;
  totalAllowedHitsSnapshot: number;
  usedTotalHits: number;
  usedDaily: { day: string; hits: number };
  status: 'active' | 'completed' | 'replaced' | 'withdrawn';
  activatedAt: string;
  maturesAt: string;
  completedAt: string | null;
}

export interface BoostOffer {
  id: string;
  key: string;
  name: string;
  shortDescription: string;
  category: 'multiplier' | 'multifinger';
  priceUsdt: string;
  effectValue: string;
  sortOrder: number;
  durationDays: number;
  accentColor: string;
  imageIconName: string;
}

export interface UserBoost {
  id: string;
  userId: string;
  boostId: string;
  boostKey: string;
  nameSnapshot: string;
  category: string;
  effectValueSnapshot: string;
  priceUsdtSnapshot: string;
  activatedAt: string;
  expiresAt: string;
}

export interface PaymentIntent {
  id: string;
  userId: string;
  status: 'pending' | 'submitted' | 'verifying' | 'confirmed' | 'expired' | 'rejected' | 'cancelled';
  targetType: 'package' | 'boost' | 'withdrawal_fee';
  targetKey: string;
  packageChangeKind: 'new' | 'upgrade' | null;
  customAmountUsdt: string | null;
  withdrawalSource: { sourceType: string; sourceId: string } | null;
  expectedAmount: string;
  paymentTokenId: string;
  chainKey: string;
  senderWalletAddress: string | null;
  walletSignature: string | null;
  submittedTxHash: string | null;
  submittedAt: string | null;
  confirmedAt: string | null;
  createdAt: string;
  expiresAt: string;
  /** Where and what to pay, fixed when the intent was made. */
  rpcUrlSnapshot: string;
  recipientWalletSnapshot: string;
  tokenContractSnapshot: string;
  tokenDecimalsSnapshot: number | null;
  /** Why the chain check rejected the payment (shown to tests only). */
  rejectionReason: string | null;
}

export interface Withdrawal {
  id: string;
  userId: string;
  sourceType: string;
  sourceId: string;
  amountUsdt: string;
  walletAddressSnapshot: string;
  walletChainKeySnapshot: string | null;
  walletChainNameSnapshot: string | null;
  status: 'pending' | 'approved' | 'paid' | 'rejected';
  requestedAt: string;
  feeUsdt: string;
}

export interface HistoryEntry {
  id: string;
  userId: string;
  type: 'earnings' | 'spending' | 'withdrawals' | 'tasks' | 'referrals' | 'packages' | 'boosts';
  direction: 'credit' | 'debit';
  title: string;
  amountText: string;
  description: string;
  txHash: string;
  createdAt: string;
  /** Tap rewards of one day and mode are gathered into one record. */
  aggregateKey?: string;
  amount?: number;
}

export interface Notification {
  id: string;
  userId: string;
  title: string;
  body: string;
  channel: string;
  readAt: string | null;
  createdAt: string;
  announcementId: string | null;
  payloadJson: Record<string, unknown>;
}

export interface Announcement {
  id: string;
  title: string;
  content: string;
  summary: string;
  importance: 'normal' | 'important' | 'critical';
  isPinned: boolean;
  coverImageUrl: string;
  actionType: string;
  actionLabel: string;
  actionValue: string;
  reactionOptions: { key: string; label: string; emoji: string }[];
  views: number;
  publishedAt: string;
  createdAt: string;
  readBy: Set<string>;
  reactions: Map<string, string>;
  actionClicks: number;
}

export interface Task {
  id: string;
  title: string;
  description: string | null;
  linkUrl: string;
  isRepeatable: boolean;
  cooldownSeconds: number;
  requiredViewSeconds: number;
  rewardPoints: number;
  displayRewardText: string | null;
  rewardType: string;
  actionLabel: string | null;
  groupId: string | null;
}

export interface TaskGroup {
  id: string;
  name: string;
  description: string | null;
  requiredTaskCount: number | null;
  rewards: { displayRewardText: string; rewardType: string; rewardPoints: number }[];
}

/** A referral reward paid each time `threshold` more invited users have bought a package. */
export interface ReferralMilestone {
  id: string;
  title: string;
  description: string | null;
  threshold: number;
  rewardText: string;
  rewardPoints: number;
}

export interface TaskClaim { id: string; userId: string; taskId: string; claimedAt: string }
export interface TaskView { token: string; userId: string; taskId: string; startedAt: number; requiredViewSeconds: number; used: boolean }

export interface TapSession {
  id: string;
  userId: string;
  mode: TapMode;
  userPackageId: string | null;
  clientSessionId: string;
  appPlatform: string;
  startedAt: string;
  batches: Map<string, Record<string, unknown>>;
}

export interface ContentEntry { key: string; locale: string; title: string; content: string; updatedAt: string }
export interface Agreement { key: string; title: string; content: string; displayUpdatedDate: string; updatedAt: string }

export interface MailMessage {
  id: string;
  to: string;
  kind: 'verify_email' | 'reset_password';
  subject: string;
  text: string;
  link: string;
  token: string;
  sentAt: string;
}

export interface Session { id: string; userId: string; createdAt: string; revoked: boolean }
export interface AccessToken { userId: string; sessionId: string; expiresAt: number }
export interface RefreshToken { userId: string; sessionId: string; expiresAt: number; used: boolean }
export interface UnlockToken { userId: string; expiresAt: number }
export interface Challenge { userId: string; expiresAt: number; attempts: number; useRefreshCookie: boolean }
export interface MailToken { userId: string; kind: MailMessage['kind']; expiresAt: number; used: boolean }

export interface SimConfig {
  accessTokenTtlMs: number;
  refreshTokenTtlMs: number;
  unlockTokenTtlMs: number;
  paymentIntentTtlMs: number;
  /** Blocks a payment's transaction needs (its own included) before it counts. */
  paymentConfirmations: number;
  /** How long a reported transaction may stay unmined before the payment is rejected. */
  paymentVerifyTimeoutMs: number;
  walletChangeWaitMs: number;
  withdrawalFeeUsdt: string;
  freeModeEnabled: boolean;
  freeDailyHits: number;
  freeRewardMinPoints: number;
  freePointsPerUsdt: number;
  loginAttemptLimit: number;
  twoFactorAttemptLimit: number;
  mailRateLimit: number;
  /** Tests: answer every tap batch with a 503 while set. */
  failTapBatches: boolean;
}

export const defaultConfig = (): SimConfig => ({
  accessTokenTtlMs: 15 * 60_000,
  refreshTokenTtlMs: 30 * 24 * 3_600_000,
  unlockTokenTtlMs: 5 * 60_000,
  paymentIntentTtlMs: 30 * 60_000,
  paymentConfirmations: 1,
  paymentVerifyTimeoutMs: 120_000,
  walletChangeWaitMs: 48 * 3_600_000,
  withdrawalFeeUsdt: '0',
  freeModeEnabled: true,
  freeDailyHits: 500,
  freeRewardMinPoints: 1000,
  freePointsPerUsdt: 1000,
  loginAttemptLimit: 5,
  twoFactorAttemptLimit: 5,
  mailRateLimit: 3,
  failTapBatches: false,
});

/**
 * One /api request as the stand-in saw it: its path without /api, its query string ("" or "?…")
 * apart, and in `fault` what a fault rule did to it (status 0: no answer was sent).
 */
export interface RequestLogEntry {
  method: string;
  path: string;
  query: string;
  status: number;
  at: string;
  fault?: 'status' | 'refused' | 'answer-dropped' | 'delayed';
}

export interface SimState {
  config: SimConfig;
  users: Map<string, User>;
  sessions: Map<string, Session>;
  accessTokens: Map<string, AccessToken>;
  refreshTokens: Map<string, RefreshToken>;
  unlockTokens: Map<string, UnlockToken>;
  challenges: Map<string, Challenge>;
  mailTokens: Map<string, MailToken>;
  webauthnChallenges: Map<string, { userId: string; kind: 'registration' | 'authentication'; expiresAt: number }>;
  loginFailures: Map<string, number[]>;
  mailRequests: Map<string, number[]>;
  mailbox: MailMessage[];
  maintenance: { enabled: boolean; message: string };
  contentEntries: ContentEntry[];
  agreements: Map<string, Agreement>;
  currentAgreementKey: string;
  publicSettings: { key: string; valueJson: unknown }[];
  community: { usersTotal: number; onlineNow: number; showUsersTotal: boolean; showOnlineNow: boolean };
  packagePlans: PackagePlan[];
  boostOffers: BoostOffer[];
  userPackages: UserPackage[];
  userBoosts: UserBoost[];
  paymentIntents: PaymentIntent[];
  withdrawals: Withdrawal[];
  history: HistoryEntry[];
  notifications: Notification[];
  announcements: Announcement[];
  tasks: Task[];
  taskGroups: TaskGroup[];
  taskClaims: TaskClaim[];
  taskViews: Map<string, TaskView>;
  tapSessions: Map<string, TapSession>;
  referralMilestones: ReferralMilestone[];
  requestLog: RequestLogEntry[];
  failures: FaultRule[];
  nextId: number;
}

export function emptyState(): SimState {
  return {
    config: defaultConfig(),
    users: new Map(),
    sessions: new Map(),
    accessTokens: new Map(),
    refreshTokens: new Map(),
    unlockTokens: new Map(),
    challenges: new Map(),
    mailTokens: new Map(),
    webauthnChallenges: new Map(),
    loginFailures: new Map(),
    mailRequests: new Map(),
    mailbox: [],
    maintenance: { enabled: false, message: '' },
    contentEntries: [],
    agreements: new Map(),
    currentAgreementKey: '',
    publicSettings: [],
    community: { usersTotal: 0, onlineNow: 0, showUsersTotal: true, showOnlineNow: true },
    packagePlans: [],
    boostOffers: [],
    userPackages: [],
    userBoosts: [],
    paymentIntents: [],
    withdrawals: [],
    history: [],
    notifications: [],
    announcements: [],
    tasks: [],
    taskGroups: [],
    taskClaims: [],
    taskViews: new Map(),
    tapSessions: new Map(),
    referralMilestones: [],
    requestLog: [],
    failures: [],
    nextId: 1,
  };
}

export function newId(state: SimState, prefix: string): string {
  return `${prefix}_${(state.nextId++).toString().padStart(6, '0')}`;
}
