import { EnsureQueryClient } from '../access/EnsureQueryClient';
import { ResendVerificationPage } from '../access/ResendVerificationPage';
import { mountPage } from '../shell/mountPage';

mountPage(
  <EnsureQueryClient>
    <ResendVerificationPage />
  </EnsureQueryClient>,
);
