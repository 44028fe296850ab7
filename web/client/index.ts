// The service client's public surface.
export { RavelbloomClient } from './RavelbloomClient';
export { ApiError, isApiError, isNetworkFailure, NETWORK_UNREACHABLE } from './ApiError';
export { ConnectionMonitor, type ConnectionState } from './connection';
export { messageForStatus, Messages, looksInternal } from './messages';
export { serverMessageOf, errorCodeOf, isBannedPayload } from './payload';
export { safeJson } from './json';
export { isLoginSuccess, assertValidTokens } from './tokens';
export { buildQuery } from './query';
export type * from './types';

export type { Id } from './operations/common';
export type { RegisterForm } from './operations/access';
export type { Agreement, AgreementResponse, CmsQuery } from './operations/publicContent';
export type { ProfileFields, PreferenceFields } from './operations/profile';
export type { TapSessionStart, TapBatch } from './operations/earning';
export type { PackagePurchase, BoostPurchase, WalletAuthorization } from './operations/payments';
export type { PageQuery, HistoryQuery, NotificationQuery } from './operations/records';
export type { WalletAddressChange, WalletNetworkChange, WithdrawalRequest } from './operations/withdrawals';
export { isJsonObject, type JsonObject } from './json';
export { ResponseShapeError } from './decode';
export * from './responses';
export * from './catalogResponses';
