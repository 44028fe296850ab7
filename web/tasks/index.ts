// The tasks and referrals screens, for the app layer's tab table.
export { TasksScreen } from './TasksScreen';
export { ReferralsScreen } from './ReferralsScreen';
