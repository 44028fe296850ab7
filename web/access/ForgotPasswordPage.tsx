import { apiClient } from '../client/apiClient';
import { EmailRequestPage } from './EmailRequestPage';

export function ForgotPasswordPage() {
  return (
    <EmailRequestPage
      title="Forgot Password"
      subtitle="Request a password reset link."
      buttonLabel="Send Reset Link"
      send={(email) => apiClient.forgotPassword({ email })}
    />
  );
}
