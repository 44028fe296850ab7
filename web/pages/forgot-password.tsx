import { mountPage } from '../app/mountPage';
import { ForgotPasswordPage } from '../access/ForgotPasswordPage';

mountPage(<ForgotPasswordPage />);
