// Account access without a session: registration, verification and recovery.
import type { MessageResponse } from '../responses';
import { optional, type Operations } from './common';

export interface RegisterForm {
  email: string;
  nickname: string;
  password: string;
  referralCode?: string | null;
  agreementAccepted: boolean;
  agreementVersionKey: string;
}

export interface AccessOperations {
  register(form: RegisterForm): Promise<MessageResponse>;
  verifyEmail(args: { token: string }): Promise<MessageResponse>;
  resendVerification(args: { email: string }): Promise<MessageResponse>;
  forgotPassword(args: { email: string }): Promise<MessageResponse>;
  resetPassword(args: { token: string; newPassword: string }): Promise<MessageResponse>;
}

export const accessOperations: Operations<AccessOperations> = {
  register(form) {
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
  verifyEmail({ token }) {
    return this.request('/auth/verify-email', { method: 'POST', body: { token }, auth: false });
  },
  resendVerification({ email }) {
    return this.request('/auth/resend-verification', { method: 'POST', body: { email }, auth: false });
  },
  forgotPassword({ email }) {
    return this.request('/auth/forgot-password', { method: 'POST', body: { email }, auth: false });
  },
  resetPassword({ token, newPassword }) {
    return this.request('/auth/reset-password', { method: 'POST', body: { token, newPassword }, auth: false });
  },
};
