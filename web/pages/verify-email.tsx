import { EnsureQueryClient } from '../access/EnsureQueryClient';
import { VerifyEmailPage } from '../access/VerifyEmailPage';
import { mountPage } from '../shell/mountPage';

mountPage(
  <EnsureQueryClient>
    <VerifyEmailPage />
  </EnsureQueryClient>,
);
