// What the feature screens use from the shell.
export { AccountFrozenContext, FROZEN_ACCOUNT_MESSAGE, useAccountFrozen } from './frozen';
export { errorText } from './helpers/errorText';
export { statusLabel } from './helpers/statusLabel';
export { formatDateTime } from './helpers/formatDateTime';
export { useWebScreenTexts } from './texts/useWebScreenTexts';
export { useWebAppTexts } from './texts/useWebAppTexts';
export { webScreenTextDefaults, shellTextDefaults, shellTextKeys, type WebScreenName } from './texts/dictionaries';
export { textQueryKeys } from './texts/textQueries';
export { shellQueryKeys } from './main/shellQueries';
export { NAV_ITEMS, TAB_KEYS, isTabKey, type TabKey } from './main/navigation';
export type { TabScreenContext } from './main/tabScreens';
export { useTheme, type Theme } from './theme';
export { useShellServices, type ShellServices } from './services';
export * from './widgets';
