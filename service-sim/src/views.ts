// How records leave the stand-in: the response shapes the client reads.
import type { Sim } from './sim.js';
import type { Announcement, PaymentIntent, User, UserBoost, UserPackage } from './state.js';
import { chainByKey, paymentTokenById } from './chains.js';

export function userView(user: User) {
  return {
    id: user.id,
    email: user.email,
    username: user.username,
    nickname: user.nickname,
    displayNickname: user.profile.nickname || user.nickname,
    status: user.status,
    emailVerifiedAt: user.emailVerifiedAt,
    createdAt: user.createdAt,
    twoFactorEnabled: user.twoFactor.enabled,
    referralCode: user.referralCode,
  };
}

export function profileView(user: User) {
  return { ...user.profile, dateOfBirth: user.profile.dateOfBirth || null };
}

export function userPackageView(pkg: UserPackage) {
  return {
    id: pkg.id,
    packagePlanId: pkg.packagePlanId,
    packageKey: pkg.packageKey,
    type: pkg.type,
    nameSnapshot: pkg.nameSnapshot,
    amountUsdtSnapshot: pkg.amountUsdtSnapshot,
    customAmountUsdt: pkg.customAmountUsdt,
    interestPercentSnapshot: pkg.interestPercentSnapshot,
    dailyAllowedHitsSnapshot: String(pkg.dailyAllowedHitsSnapshot),
    totalAllowedHitsSnapshot: String(pkg.totalAllowedHitsSnapshot),
    usedTotalHits: String(pkg.usedTotalHits),
    status: pkg.status,
    activatedAt: pkg.activatedAt,
    maturesAt: pkg.maturesAt,
    completedAt: pkg.completedAt,
  };
}

export function userBoostView(boost: UserBoost) {
  return {
    id: boost.id,
    boostId: boost.boostId,
    boostKey: boost.boostKey,
    nameSnapshot: boost.nameSnapshot,
    category: boost.category,
    effectValueSnapshot: boost.effectValueSnapshot,
    priceUsdtSnapshot: boost.priceUsdtSnapshot,
    activatedAt: boost.activatedAt,
    expiresAt: boost.expiresAt,
  };
}

export function paymentIntentView(intent: PaymentIntent) {
  const chain = chainByKey(intent.chainKey);
  const token = paymentTokenById(intent.paymentTokenId);
  const decimals = intent.tokenDecimalsSnapshot ?? token?.decimals ?? 18;
  return {
    id: intent.id,
    status: intent.status,
    targetType: intent.targetType,
    targetKey: intent.targetKey,
    packageChangeKind: intent.packageChangeKind,
    customAmountUsdt: intent.customAmountUsdt,
    expectedAmount: intent.expectedAmount,
    token: token ? { id: token.id, symbol: token.symbol, decimals } : { symbol: 'USDT', decimals },
    chainConfig: chain
      ? {
          chainId: chain.chainId,
          chainKey: chain.chainKey,
          chainName: chain.chainName,
          nativeCurrencyName: chain.nativeCurrencyName,
          nativeCurrencySymbol: chain.nativeCurrencySymbol,
          nativeCurrencyDecimals: 18,
          rpcUrl: intent.rpcUrlSnapshot || chain.rpcUrl,
          blockExplorerUrl: chain.blockExplorerUrl,
        }
      : null,
    rpcUrlSnapshot: intent.rpcUrlSnapshot,
    recipientWalletSnapshot: intent.recipientWalletSnapshot,
    tokenContractSnapshot: intent.tokenContractSnapshot,
    senderWalletAddress: intent.senderWalletAddress,
    submittedTxHash: intent.submittedTxHash,
    submittedAt: intent.submittedAt,
    confirmedAt: intent.confirmedAt,
    createdAt: intent.createdAt,
    expiresAt: intent.expiresAt,
  };
}

// Clients load an image cover from its address as given, so the stand-in gives its own media images
// as full addresses (a desktop client's documents are not served from here); video covers keep the
// service's "/api/media/" path form, which clients resolve against the API.
function coverAddress(url: string, publicOrigin: string) {
  const isImage = url.startsWith('/api/media/') && !/\.(mp4|webm)$/i.test(url);
  return isImage && publicOrigin ? `${publicOrigin}${url}` : url;
}

export function announcementView(sim: Sim, post: Announcement, viewerId: string | null, publicOrigin = '') {
  const reactionCounts: Record<string, number> = {};
  for (const key of post.reactions.values()) reactionCounts[key] = (reactionCounts[key] ?? 0) + 1;
  return {
    id: post.id,
    title: post.title,
    content: post.content,
    summary: post.summary,
    importance: post.importance,
    isPinned: post.isPinned,
    isRead: viewerId ? post.readBy.has(viewerId) : false,
    coverImageUrl: coverAddress(post.coverImageUrl, publicOrigin),
    actionType: post.actionType,
    actionLabel: post.actionLabel,
    actionValue: post.actionValue,
    reactionOptions: post.reactionOptions,
    reactionCounts,
    viewerReaction: viewerId ? post.reactions.get(viewerId) ?? null : null,
    likeCount: reactionCounts.like ?? 0,
    dislikeCount: reactionCounts.dislike ?? 0,
    views: post.views,
    publishedAt: post.publishedAt,
    createdAt: post.createdAt,
  };
}

export function page<T>(items: T[], query: URLSearchParams, defaultSize = 20) {
  const pageNumber = Math.max(1, Number.parseInt(query.get('page') ?? '1', 10) || 1);
  const pageSize = Math.min(100, Math.max(1, Number.parseInt(query.get('pageSize') ?? String(defaultSize), 10) || defaultSize));
  const total = items.length;
  const pageCount = Math.max(1, Math.ceil(total / pageSize));
  return {
    items: items.slice((pageNumber - 1) * pageSize, pageNumber * pageSize),
    page: pageNumber,
    pageSize,
    pageCount,
    total,
  };
}
