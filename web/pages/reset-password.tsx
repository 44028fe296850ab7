import { EnsureQueryClient } from '../access/EnsureQueryClient';
import { ResetPasswordPage } from '../access/ResetPasswordPage';
import { mountPage } from '../shell/mountPage';

mountPage(
  <EnsureQueryClient>
    <ResetPasswordPage />
  </EnsureQueryClient>,
);
