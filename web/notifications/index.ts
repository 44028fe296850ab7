// The notifications screen, for the app layer's tab table.
export { NotificationsScreen } from './NotificationsScreen';
