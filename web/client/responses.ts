// Response shapes the client itself relies on. Screens read further fields;
// those are typed loosely here and narrowed where the screen uses them.
import { count, flag, id, list, record, response, ResponseShapeError, text, type Reader } from './decode';
import { isJsonObject, type JsonObject } from './json';

export interface SignedInUser extends JsonObject {
  id?: string;
  email?: string;
  nickname?: string;
}

/** Token response of a completed sign-in. */
export interface LoginTokens extends JsonObject {
  accessToken: string;
  refreshToken?: string | null;
  user?: SignedInUser;
}

/** Sign-in answer asking for a second factor; it has no `accessToken` member. */
export interface TwoFactorChallenge extends JsonObject {
  requiresTwoFactor: true;
  challengeId: string;
}

export type LoginResponse = LoginTokens | TwoFactorChallenge;

export interface RefreshSessionResult {
  message: 'Token refreshed successfully.';
  accessToken: string;
  refreshToken?: string | null;
}

export interface UnlockResponse extends JsonObject {
  unlockToken: string;
  expiresAt: string;
}

/** Simple confirmation whose `message` a screen shows as a success text. */
export interface MessageResponse extends JsonObject {
  message: string;
}

/** A paged list: `page` counts from 1. */
export interface Paged<T = JsonObject> extends JsonObject {
  items: T[];
  page: number;
  pageSize: number;
  pageCount: number;
  total: number;
}

/** One content-store entry. */
export interface CmsEntry {
  key: string;
  title?: string;
  content?: string;
}

// ---- Decoded responses of the operations the screens and the shell read ----

/** The signed-in user as `me` and the profile answers carry it. */
const userRecord = record({
  id,
  email: text,
  status: text,
  username: text,
  nickname: text,
  displayNickname: text,
  emailVerifiedAt: text,
  firstName: text,
  lastName: text,
  dateOfBirth: text,
});
export type UserRecord = NonNullable<ReturnType<typeof userRecord>>;

/** The personal details of the signed-in user (the date of birth may be a full timestamp). */
const profileRecord = record({ firstName: text, lastName: text, nickname: text, dateOfBirth: text });
export type ProfileRecord = NonNullable<ReturnType<typeof profileRecord>>;

/** The account as `/me` and a profile update answer it. */
const accountMembers = { user: userRecord, profile: profileRecord };

export const decodeMe = response('me', accountMembers);
export type MeResponse = ReturnType<typeof decodeMe>;

const pointsRecord = record({ available: text, totalEarned: text, earnedToday: text });
export type PointsRecord = NonNullable<ReturnType<typeof pointsRecord>>;

/** A package the user holds, as the dashboard and the catalogue both read it. */
export const userPackageMembers = {
  id,
  nameSnapshot: text,
  amountUsdtSnapshot: text,
  interestPercentSnapshot: text,
  status: text,
  dailyAllowedHitsSnapshot: text,
  totalAllowedHitsSnapshot: text,
};

const packageRecord = record({ ...userPackageMembers, maturesAt: text });
export type PackageRecord = NonNullable<ReturnType<typeof packageRecord>>;

/** A boost the user holds, as the dashboard and the catalogue both read it. */
export const userBoostMembers = { id, nameSnapshot: text, category: text, effectValueSnapshot: text };

const boostRecord = record(userBoostMembers);
export type BoostRecord = NonNullable<ReturnType<typeof boostRecord>>;

/** The hub of the signed-in frame, polled by the shell and read by several screens. */
export const decodeDashboard = response('dashboard', {
  points: pointsRecord,
  pointsByMode: record({ free: pointsRecord, premium: pointsRecord }),
  tasks: record({ completedTotal: count }),
  statistics: record({
    totalReferrals: count,
    totalPackageEarnedUsdt: text,
    totalPackageSpentUsdt: text,
    accountCreatedAt: text,
  }),
  freeMode: record({ isEnabled: flag, dailyHits: text, remainingDailyHits: text }),
  premium: record({ remainingDailyHits: text, remainingTotalHits: text, activePackage: packageRecord }),
  activeBoosts: list(boostRecord),
  profile: record({ nickname: text }),
});
export type Dashboard = ReturnType<typeof decodeDashboard>;

/** A stored switch that is not a boolean reads as unset (shown on), not as a broken answer. */
const storedSwitch: Reader<boolean | undefined> = (value) => (typeof value === 'boolean' ? value : undefined);

/** A list kept as the service wrote it; its entries are checked where they are used. */
const rawList: Reader<unknown[] | undefined> = (value, where) => {
  if (value === undefined || value === null) return undefined;
  if (!Array.isArray(value)) throw new ResponseShapeError(where, 'a list');
  return value;
};

export const decodePreferences = response('preferences', {
  preferredTapMode: text,
  themePreference: text,
  languagePreference: text,
  notificationPreference: record({ inApp: storedSwitch, email: storedSwitch }),
  supportedLanguages: rawList,
});
export type Preferences = ReturnType<typeof decodePreferences>;

const notificationRecord = record({
  id,
  title: text,
  body: text,
  readAt: text,
  createdAt: text,
  channel: text,
  announcementId: id,
  // Only a text announcement id in the payload counts; anything else is ignored.
  payloadJson: record({ announcementId: (value) => (typeof value === 'string' ? value : undefined) }),
});
export type NotificationRecord = NonNullable<ReturnType<typeof notificationRecord>>;

const pageMembers = { page: count, pageSize: count, pageCount: count, total: count };

export const decodeNotificationsPage = response('notifications', {
  items: list(notificationRecord),
  unreadCount: count,
  ...pageMembers,
});
export type NotificationsPage = ReturnType<typeof decodeNotificationsPage>;

const historyRecord = record({
  id,
  type: text,
  direction: text,
  title: text,
  txHash: text,
  amountText: text,
  createdAt: text,
  description: text,
});
export type HistoryRecord = NonNullable<ReturnType<typeof historyRecord>>;

export const decodeHistoryPage = response('history', { items: list(historyRecord), ...pageMembers });
export type HistoryPage = ReturnType<typeof decodeHistoryPage>;

/** A record of counts by key; entries that are not numbers are dropped. */
const countsByKey: Reader<Record<string, number> | undefined> = (value, where) => {
  if (value === undefined || value === null) return undefined;
  if (!isJsonObject(value)) throw new ResponseShapeError(where, 'an object');
  const out: Record<string, number> = {};
  for (const [key, entry] of Object.entries(value)) if (typeof entry === 'number' && Number.isFinite(entry)) out[key] = entry;
  return out;
};

const reactionOption = record({ key: text, label: text, emoji: text });
export type ReactionOption = NonNullable<ReturnType<typeof reactionOption>>;

const announcementMembers = {
  id,
  title: text,
  content: text,
  summary: text,
  importance: text,
  isPinned: flag,
  isRead: flag,
  coverImageUrl: text,
  actionType: text,
  actionLabel: text,
  actionValue: text,
  reactionOptions: list(reactionOption),
  reactionCounts: countsByKey,
  viewerReaction: text,
  likeCount: count,
  dislikeCount: count,
  views: count,
  publishedAt: text,
  createdAt: text,
};
const announcementRecord = record(announcementMembers);
export type AnnouncementRecord = NonNullable<ReturnType<typeof announcementRecord>>;

export const decodeAnnouncement = response('announcement', announcementMembers);
export const decodeAnnouncementsPage = response('announcements', { items: list(announcementRecord), ...pageMembers });
export type AnnouncementsPage = ReturnType<typeof decodeAnnouncementsPage>;

const decodePinnedRecord = response('pinned announcement', { ...announcementMembers, position: count });
export type PinnedAnnouncement = ReturnType<typeof decodePinnedRecord>;
/** The pinned post, or null when none is pinned. */
export function decodePinnedAnnouncement(value: unknown): PinnedAnnouncement | null {
  return value === null || value === undefined || value === '' ? null : decodePinnedRecord(value);
}

export const decodeUnreadCount = response('unread count', { count });
export type UnreadCount = ReturnType<typeof decodeUnreadCount>;

export const decodeCommunityStats = response('community stats', { usersTotal: count, onlineNow: count, showUsersTotal: flag, showOnlineNow: flag });
export type CommunityStatsResponse = ReturnType<typeof decodeCommunityStats>;

export const decodeReactionResult = response('reaction', {
  announcementId: id,
  viewerReaction: text,
  reactionCounts: countsByKey,
  likeCount: count,
  dislikeCount: count,
});
export type ReactionResult = ReturnType<typeof decodeReactionResult>;

export const decodeMaintenanceStatus = response('maintenance status', { enabled: flag, message: text });
export type MaintenanceStatus = ReturnType<typeof decodeMaintenanceStatus>;

const cmsEntry = (value: unknown, where: string) => {
  const entry = record({ key: text, title: text, content: text })(value, where);
  if (entry && entry.key === undefined) throw new ResponseShapeError(`${where}.key`, 'a text');
  return entry as CmsEntry | undefined;
};

/** Content-store entries: a bare list, or one wrapped in `items`. */
export function decodeCmsEntries(value: unknown): CmsEntry[] {
  return list(cmsEntry, { wrapped: true })(value, 'content entries');
}

export const decodeTapSession = response('tap session', { id, mode: text });
export type TapSessionResponse = ReturnType<typeof decodeTapSession>;

export const decodeTapBatch = response('tap batch', {
  packageCompleted: flag,
  remainingDailyHits: text,
  remainingTotalHits: text,
});
export type TapBatchResponse = ReturnType<typeof decodeTapBatch>;

const taskRecord = record({
  id,
  title: text,
  description: text,
  linkUrl: text,
  isRepeatable: flag,
  latestClaim: record({ id, claimedAt: text }),
  cooldownRemainingSeconds: count,
  claimableNow: flag,
  displayRewardText: text,
  rewardType: text,
  actionLabel: text,
});
export type TaskRecord = NonNullable<ReturnType<typeof taskRecord>>;

/** The tasks on offer: a bare list, or one wrapped in `items`. */
export function decodeTasks(value: unknown): TaskRecord[] {
  return list(taskRecord, { wrapped: true })(value, 'tasks');
}

const taskGroupRecord = record({
  group: record({ id, name: text, description: text }),
  requiredTaskCount: count,
  totalTasks: count,
  completedCount: count,
  allCompleted: flag,
  rewards: list(record({ displayRewardText: text, rewardType: text })),
});
export type TaskGroupRecord = NonNullable<ReturnType<typeof taskGroupRecord>>;

/** The user's progress in each task group: a bare list, or one wrapped in `items`. */
export function decodeTaskGroups(value: unknown): TaskGroupRecord[] {
  return list(taskGroupRecord, { wrapped: true })(value, 'task groups');
}

export const decodeTaskView = response('task view', { viewToken: text, requiredViewSeconds: count });
export type TaskViewResponse = ReturnType<typeof decodeTaskView>;

export const decodeReferralCode = response('referral code', { code: text });
export type ReferralCodeResponse = ReturnType<typeof decodeReferralCode>;

const milestoneRecord = record({
  id,
  title: text,
  description: text,
  threshold: count,
  rewardText: text,
  currentMilestoneProgress: count,
  completedMilestones: count,
  packageQualifiedInvited: count,
});
const invitedRecord = record({
  id,
  invitedUser: record({ nickname: text }),
  appliedAt: text,
  status: text,
  emailVerifiedAt: text,
  packagePurchaseQualifiedCount: count,
});
export type MilestoneRecord = NonNullable<ReturnType<typeof milestoneRecord>>;
export type InvitedRecord = NonNullable<ReturnType<typeof invitedRecord>>;

export const decodeReferrals = response('referrals', {
  totalInvited: count,
  qualifiedInvited: count,
  packageQualifiedInvited: count,
  milestoneRules: list(milestoneRecord),
  invited: list(invitedRecord),
});
export type ReferralsResponse = ReturnType<typeof decodeReferrals>;

const credentialRecord = record({ id, name: text });
export type AppLockCredential = { id: string; name: string };

/** The registered passkeys; rows without an id are left out. */
export function decodeAppLockStatus(value: unknown): AppLockStatus {
  const status = response('app-lock status', { credentials: list(credentialRecord) })(value);
  const credentials = (status.credentials ?? [])
    .filter((row) => row.id !== undefined)
    .map((row) => ({ id: row.id as string, name: row.name ?? '' }));
  return { credentials };
}
export interface AppLockStatus {
  credentials: AppLockCredential[];
}

const chainConfigRecord = record({
  chainId: count,
  chainName: text,
  chainKey: text,
  nativeCurrencyName: text,
  nativeCurrencySymbol: text,
  nativeCurrencyDecimals: count,
  rpcUrl: text,
  blockExplorerUrl: text,
});
export type PaymentChainConfig = NonNullable<ReturnType<typeof chainConfigRecord>>;

/** One expected token payment, as the payment dialog and the lists read it. */
export const paymentIntentRecord = record({
  id,
  status: text,
  expiresAt: text,
  submittedTxHash: text,
  targetType: text,
  packageChangeKind: text,
  expectedAmount: text,
  token: record({ symbol: text, decimals: count }),
  chainConfig: chainConfigRecord,
  rpcUrlSnapshot: text,
  recipientWalletSnapshot: text,
  tokenContractSnapshot: text,
});
export type PaymentIntent = NonNullable<ReturnType<typeof paymentIntentRecord>>;
/** The list rows; the same record as a single intent. */
export type PaymentIntentSummary = PaymentIntent;

/** The user's payment intents: a bare list, or one wrapped in `items`. */
export function decodePaymentIntents(value: unknown): PaymentIntent[] {
  return list(paymentIntentRecord, { wrapped: true })(value, 'payment intents');
}

/** A single intent; the answer must be an object. */
export function decodePaymentIntent(value: unknown): PaymentIntent {
  if (value === undefined || value === null) throw new ResponseShapeError('payment intent', 'an object');
  return paymentIntentRecord(value, 'payment intent') as PaymentIntent;
}

const eligibilitySource = record({ sourceType: text, eligible: flag, sourceId: id, package: record({ nameSnapshot: text }) });
export type EligibilitySource = NonNullable<ReturnType<typeof eligibilitySource>>;

export const decodeWithdrawalEligibility = response('withdrawal eligibility', {
  twoFactorRequired: flag,
  profileComplete: flag,
  missingProfileFields: list(text),
  withdrawalFeeUsdt: text,
  hasWithdrawalWallet: flag,
  hasWithdrawalNetwork: flag,
  withdrawalWalletChainName: text,
  packageSources: list(eligibilitySource, { wrapped: true }),
  freeRewardSources: list(eligibilitySource, { wrapped: true }),
});
export type WithdrawalEligibility = ReturnType<typeof decodeWithdrawalEligibility>;

const withdrawalNetwork = record({ chainId: count, chainKey: text, chainName: text });
export type WithdrawalNetwork = NonNullable<ReturnType<typeof withdrawalNetwork>>;

const walletDecoder = response('withdrawal wallet', {
  walletAddress: text,
  walletChainKey: text,
  walletChainName: text,
  availableNetworks: list(withdrawalNetwork),
  pendingRequest: record({ id, requestedWalletAddress: text, requestedWalletChainKey: text, availableAt: text }),
});
export type WithdrawalWallet = ReturnType<typeof walletDecoder>;

/** The withdrawal address and its network; a service that answers nothing has none yet. */
export function decodeWithdrawalWallet(value: unknown): WithdrawalWallet {
  return value === null || value === undefined ? {} : walletDecoder(value);
}

const withdrawalRecord = record({
  id,
  sourceType: text,
  requestedAt: text,
  walletChainNameSnapshot: text,
  walletChainKeySnapshot: text,
  status: text,
});
export type WithdrawalRecord = NonNullable<ReturnType<typeof withdrawalRecord>>;

export const decodeWithdrawalsPage = response('withdrawals', { items: list(withdrawalRecord), ...pageMembers });
export type WithdrawalsPage = ReturnType<typeof decodeWithdrawalsPage>;

export const decodeCreateWithdrawal = response('withdrawal request', { action: text, paymentIntent: paymentIntentRecord });
export type CreateWithdrawalResponse = ReturnType<typeof decodeCreateWithdrawal>;

export const decodeProfileUpdate = response('profile update', accountMembers);
export type ProfileUpdateResponse = ReturnType<typeof decodeProfileUpdate>;

export const decodeSecurity = response('security', { twoFactor: record({ enabled: flag, lastUsedAt: text }) });
export type SecurityResponse = ReturnType<typeof decodeSecurity>;

export const decodeTwoFactorSetup = response('two-factor setup', { qrCodeDataUrl: text, secret: text });
export type TwoFactorSetupResponse = ReturnType<typeof decodeTwoFactorSetup>;

/** One public setting; `valueJson` is any JSON value, read by the setting's user. */
export interface PublicSetting {
  key: string;
  valueJson: unknown;
}

/** The public settings: a bare list, or one wrapped in `items`; entries without a key are left out. */
export function decodePublicSettings(value: unknown): PublicSetting[] {
  const entry: Reader<PublicSetting | undefined> = (item, where) => {
    const read = record({ key: text })(item, where);
    return read?.key === undefined ? undefined : { key: read.key, valueJson: (item as { valueJson?: unknown }).valueJson ?? null };
  };
  return list(entry, { wrapped: true })(value, 'public settings');
}
