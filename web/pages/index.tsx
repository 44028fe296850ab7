import { mountPage } from '../shell/mountPage';
import { MainShell } from '../shell/main/MainShell';

mountPage(<MainShell />);
