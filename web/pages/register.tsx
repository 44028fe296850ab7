import { mountPage } from '../shell/mountPage';
import { PendingPage } from '../shell/PendingPage';

mountPage(<PendingPage title="Create Account" />);
