import { EnsureQueryClient } from '../access/EnsureQueryClient';
import { ResendVerificationPage } from '../access/ResendVerificationPage';
import { mountPage } from '../app/mountPage';

mountPage(
  <EnsureQueryClient>
    <ResendVerificationPage />
  </EnsureQueryClient>,
);
