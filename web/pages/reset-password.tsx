import { mountPage } from '../app/mountPage';
import { ResetPasswordPage } from '../access/ResetPasswordPage';

mountPage(<ResetPasswordPage />);
