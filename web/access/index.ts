// Account-access pages and the pieces other screens share with them.
export { pushAppRoute, replaceAppRoute, useAppRouter, documentRouter, AppRouterContext, type AppRouter } from './routes';
export { AuthShell } from './AuthShell';
export { AuthMessage } from './AuthMessage';
export { PasswordInput } from './PasswordInput';
export { readAuthError } from './readAuthError';
export { useTermsAgreement, usePrivacyAgreement, formatAgreementUpdatedDate } from './agreement';
