import { mountPage } from '../app/mountPage';
import { ResendVerificationPage } from '../access/ResendVerificationPage';

mountPage(<ResendVerificationPage />);
