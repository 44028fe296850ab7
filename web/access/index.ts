// Account-access pages. The pieces other screens share with them (routes,
// PasswordInput, readAuthError) live in shell.
export { pushAppRoute, replaceAppRoute, useAppRouter, documentRouter, AppRouterContext, type AppRouter } from '../shell/routes';
export { AuthShell } from './AuthShell';
export { AuthMessage } from './AuthMessage';
export { PasswordInput } from '../shell/widgets/PasswordInput';
export { readAuthError } from '../shell/helpers/readAuthError';
export { useTermsAgreement, usePrivacyAgreement, formatAgreementUpdatedDate } from '../shell/agreement';
