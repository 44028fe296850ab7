// What the settings screen reads of the service's answers (decoded by the client).
import type { MeResponse, SecurityResponse, TwoFactorSetupResponse } from '../client/responses';

export type AccountRecord = MeResponse;
export type SecurityRecord = SecurityResponse;
export type TwoFactorSetup = TwoFactorSetupResponse;
