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
export { isJsonObject, type JsonObject } from './json';
export { ResponseShapeError } from './decode';
export type { MessageResponse, Paged } from './responses';
// Each domain's request types, response types and decoders.
export * from './operations/session';
export * from './operations/access';
export * from './operations/publicContent';
export * from './operations/profile';
export * from './operations/earning';
export * from './operations/payments';
export * from './operations/records';
export * from './operations/withdrawals';
