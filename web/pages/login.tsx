import { mountPage } from '../app/mountPage';
import { LoginPage } from '../access/LoginPage';

mountPage(<LoginPage />);
