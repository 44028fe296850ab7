import { apiClient } from '../client/apiClient';
import { EmailRequestPage } from './EmailRequestPage';

export function ResendVerificationPage() {
  return (
    <EmailRequestPage
      title="Resend Verification"
      subtitle="Send a new verification email to your account."
      buttonLabel="Send Verification Email"
      send={(email) => apiClient.resendVerification({ email })}
    />
  );
}
