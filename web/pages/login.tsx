import { EnsureQueryClient } from '../access/EnsureQueryClient';
import { LoginPage } from '../access/LoginPage';
import { mountPage } from '../shell/mountPage';

mountPage(
  <EnsureQueryClient>
    <LoginPage />
  </EnsureQueryClient>,
);
