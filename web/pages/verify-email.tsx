import { mountPage } from '../app/mountPage';
import { VerifyEmailPage } from '../access/VerifyEmailPage';

mountPage(<VerifyEmailPage />);
