export { AccountSettingsScreen, type AccountSettingsScreenProps } from './AccountSettingsScreen';
export { settingsKeys } from './keys';
