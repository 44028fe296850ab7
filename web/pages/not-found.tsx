import { mountPage } from '../app/mountPage';
import { PendingPage } from '../shell/PendingPage';

mountPage(<PendingPage title="Page Not Found" />);
