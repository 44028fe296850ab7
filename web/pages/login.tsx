import { mountPage } from '../app/mountPage';
import { openSessionStoreEarly } from '../client/tokenStores';
import { LoginPage } from '../access/LoginPage';

// The page's first step reads the stored session.
openSessionStoreEarly();
mountPage(<LoginPage />);
