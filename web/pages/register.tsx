import { mountPage } from '../app/mountPage';
import { RegisterPage } from '../access/RegisterPage';

mountPage(<RegisterPage />);
