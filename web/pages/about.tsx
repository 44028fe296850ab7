import { mountPage } from '../app/mountPage';
import { PublicCmsPage } from '../info';

mountPage(<PublicCmsPage document="about" />);
