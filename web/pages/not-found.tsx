import { mountPage } from '../shell/mountPage';
import { NotFoundPage } from '../shell/NotFoundPage';

mountPage(<NotFoundPage />);
