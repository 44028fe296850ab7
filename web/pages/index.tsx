import { mountPage } from '../app/mountPage';
import { openSessionStoreEarly } from '../client/tokenStores';
import { MainShell } from '../app/MainShell';
import { appFrameLayers } from '../app/appFrameLayers';

// The page's first step reads the stored session.
openSessionStoreEarly();
mountPage(<MainShell layers={appFrameLayers} />);
