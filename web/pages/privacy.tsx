import { mountPage } from '../app/mountPage';
import { PublicAgreementPage } from '../info';

mountPage(<PublicAgreementPage document="privacy" />);
