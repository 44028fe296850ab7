import { mountPage } from '../shell/mountPage';
import { MainShell } from '../shell/main/MainShell';
import { appFrameLayers } from '../shell/appFrameLayers';

mountPage(<MainShell layers={appFrameLayers} />);
