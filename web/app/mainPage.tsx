// The main page's UI: the shell with the signed-in frame's layers.
import { mountPage } from './mountPage';
import { MainShell } from './MainShell';
import { appFrameLayers } from './appFrameLayers';

export function mountMainPage(): void {
  mountPage(<MainShell layers={appFrameLayers} />);
}
