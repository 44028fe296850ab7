import { EnsureQueryClient } from '../access/EnsureQueryClient';
import { ForgotPasswordPage } from '../access/ForgotPasswordPage';
import { mountPage } from '../app/mountPage';

mountPage(
  <EnsureQueryClient>
    <ForgotPasswordPage />
  </EnsureQueryClient>,
);
