import { mountPage } from '../app/mountPage';
import { NotFoundPage } from '../shell/NotFoundPage';

mountPage(<NotFoundPage />);
