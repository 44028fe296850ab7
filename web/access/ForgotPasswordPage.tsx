import { useClient } from '../shell/services';
import { EmailRequestPage } from './EmailRequestPage';

export function ForgotPasswordPage() {
  const client = useClient();
  return (
    <EmailRequestPage
      title="Forgot Password"
      subtitle="Request a password reset link."
      buttonLabel="Send Reset Link"
      send={(email) => client.forgotPassword({ email })}
    />
  );
}
