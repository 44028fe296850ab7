export { DashboardScreen, type DashboardScreenProps } from './DashboardScreen';
export { TapScreen, type TapScreenProps } from './TapScreen';
export { useShellTapEngine, type ShellTapEngine } from './useShellTapEngine';
export { ShellTapEngineProvider, useShellTap, type ShellTapEngineProviderProps } from './ShellTapEngineProvider';
export { useTapEngine, type TapEngine } from './useTapEngine';
