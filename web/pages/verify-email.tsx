import { EnsureQueryClient } from '../access/EnsureQueryClient';
import { VerifyEmailPage } from '../access/VerifyEmailPage';
import { mountPage } from '../app/mountPage';

mountPage(
  <EnsureQueryClient>
    <VerifyEmailPage />
  </EnsureQueryClient>,
);
