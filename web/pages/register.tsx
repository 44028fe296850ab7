import { EnsureQueryClient } from '../access/EnsureQueryClient';
import { RegisterPage } from '../access/RegisterPage';
import { mountPage } from '../app/mountPage';

mountPage(
  <EnsureQueryClient>
    <RegisterPage />
  </EnsureQueryClient>,
);
