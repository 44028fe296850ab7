// Query keys of the account pages: the agreements are shared with the information pages.
export { agreementKeys as accessKeys } from '../shell/agreement';
