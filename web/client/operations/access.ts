// Account access without a session: registration, verification and recovery.
import type { MessageResponse } from '../responses';
import { optional, operations } from './common';

export interface RegisterForm {
  email: string;
  nickname: string;
  password: string;
  referralCode?: string | null;
  agreementAccepted: boolean;
  agreementVersionKey: string;
}

export const accessOperations = operations({
  register(form: RegisterForm): Promise<MessageResponse> {
    const body = {
      email: form.email,
      nickname: form.nickname,
      password: form.password,
      referralCode: optional(form.referralCode),
      agreementAccepted: form.agreementAccepted,
      agreementVersionKey: form.agreementVersionKey,
    };
    return this.request('/auth/register', { method: 'POST', body, auth: false });
  },

  verifyEmail({ token }: { token: string }): Promise<MessageResponse> {
    return this.request('/auth/verify-email', { method: 'POST', body: { token }, auth: false });
  },

  resendVerification({ email }: { email: string }): Promise<MessageResponse> {
    return this.request('/auth/resend-verification', { method: 'POST', body: { email }, auth: false });
  },

  forgotPassword({ email }: { email: string }): Promise<MessageResponse> {
    return this.request('/auth/forgot-password', { method: 'POST', body: { email }, auth: false });
  },

  resetPassword({ token, newPassword }: { token: string; newPassword: string }): Promise<MessageResponse> {
    return this.request('/auth/reset-password', { method: 'POST', body: { token, newPassword }, auth: false });
  },
});
