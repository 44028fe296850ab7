import { mountPage } from '../shell/mountPage';
import { PublicCmsPage } from '../info';

mountPage(<PublicCmsPage document="about" />);
