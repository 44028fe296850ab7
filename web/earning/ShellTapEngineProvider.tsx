// Runs the tap engine for the signed-in frame and hands it to the screens that
// show it. The frame passes its content in as children, so a press re-renders
// this provider and the screens that read the engine, not the frame around them.
import { createContext, useContext, useSyncExternalStore, type ReactNode } from 'react';
import type { TapEngineStore } from './tapEngineState';
import { useShellTapEngine, type ShellTapEngine, type ShellTapEngineInputs } from './useShellTapEngine';

const ShellTapEngineContext = createContext<ShellTapEngine | null>(null);

export interface ShellTapEngineProviderProps extends Omit<ShellTapEngineInputs, 'state' | 'dispatch'> {
  /** The shell's tap state; it outlives tab switches and the lock screen. */
  store: TapEngineStore;
  children?: ReactNode;
}

export function ShellTapEngineProvider({ store, user, locked, setActiveTab, enabled, children }: ShellTapEngineProviderProps) {
  const state = useSyncExternalStore(store.subscribe, store.getState);
  const engine = useShellTapEngine({ user, locked, state, dispatch: store.dispatch, setActiveTab, enabled });
  return <ShellTapEngineContext.Provider value={engine}>{children}</ShellTapEngineContext.Provider>;
}

/** The signed-in frame's tap engine; only for screens inside its provider. */
export function useShellTap(): ShellTapEngine {
  const engine = useContext(ShellTapEngineContext);
  if (engine === null) throw new Error('useShellTap is used outside the signed-in frame.');
  return engine;
}
