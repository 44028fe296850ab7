import { useClient } from '../shell/services';
import { EmailRequestPage } from './EmailRequestPage';

export function ResendVerificationPage() {
  const client = useClient();
  return (
    <EmailRequestPage
      title="Resend Verification"
      subtitle="Send a new verification email to your account."
      buttonLabel="Send Verification Email"
      send={(email) => client.resendVerification({ email })}
    />
  );
}
