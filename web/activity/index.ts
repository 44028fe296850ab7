// The activity screen, for the app layer's tab table.
export { ActivityScreen } from './ActivityScreen';
