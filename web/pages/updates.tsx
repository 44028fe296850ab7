import { mountPage } from '../app/mountPage';
import { PublicUpdatesPage } from '../community';

mountPage(<PublicUpdatesPage />);
