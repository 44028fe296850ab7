// Agreement date formatting shared by registration and the information pages.
export { formatAgreementUpdatedDate } from '../access/agreement';
