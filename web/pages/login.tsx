import { EnsureQueryClient } from '../access/EnsureQueryClient';
import { LoginPage } from '../access/LoginPage';
import { mountPage } from '../app/mountPage';

mountPage(
  <EnsureQueryClient>
    <LoginPage />
  </EnsureQueryClient>,
);
