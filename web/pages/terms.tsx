import { mountPage } from '../shell/mountPage';
import { PublicAgreementPage } from '../info';

mountPage(<PublicAgreementPage document="terms" />);
