import { EnsureQueryClient } from '../access/EnsureQueryClient';
import { RegisterPage } from '../access/RegisterPage';
import { mountPage } from '../shell/mountPage';

mountPage(
  <EnsureQueryClient>
    <RegisterPage />
  </EnsureQueryClient>,
);
