// What the feature screens use from the shell.
export { AccountFrozenContext, FROZEN_ACCOUNT_MESSAGE, useAccountFrozen } from './frozen';
export { errorText } from './helpers/errorText';
export { statusLabel } from './helpers/statusLabel';
export { formatDateTime } from './helpers/formatDateTime';
export { useWebScreenTexts } from './texts/useWebScreenTexts';
export { useWebAppTexts } from './texts/useWebAppTexts';
export { webScreenTextDefaults, shellTextDefaults, shellTextKeys, type WebScreenName } from './texts/dictionaries';
export { textQueryKeys } from './texts/textQueries';
export * from './sharedQueries';
export { useSessionGate } from './sessionGate';
export { NAV_ITEMS, TAB_KEYS, isTabKey, type TabKey } from './navigation';
export { pushAppRoute, replaceAppRoute, useAppRouter, documentRouter, AppRouterContext, type AppRouter } from './routes';
export { PasswordInput } from './widgets/PasswordInput';
export { readAuthError } from './helpers/readAuthError';
export { useTheme, type Theme } from './theme';
export { ServicesProvider, useServices, useClient, type Services } from './services';
export * from './widgets';
