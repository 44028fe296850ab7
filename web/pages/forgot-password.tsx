import { EnsureQueryClient } from '../access/EnsureQueryClient';
import { ForgotPasswordPage } from '../access/ForgotPasswordPage';
import { mountPage } from '../shell/mountPage';

mountPage(
  <EnsureQueryClient>
    <ForgotPasswordPage />
  </EnsureQueryClient>,
);
