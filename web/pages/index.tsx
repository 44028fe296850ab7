import { mountPage } from '../app/mountPage';
import { MainShell } from '../app/MainShell';
import { appFrameLayers } from '../app/appFrameLayers';

mountPage(<MainShell layers={appFrameLayers} />);
