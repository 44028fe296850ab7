import { EnsureQueryClient } from '../access/EnsureQueryClient';
import { ResetPasswordPage } from '../access/ResetPasswordPage';
import { mountPage } from '../app/mountPage';

mountPage(
  <EnsureQueryClient>
    <ResetPasswordPage />
  </EnsureQueryClient>,
);
