// The signed-in frame of route "/": restores the session, polls it, shows one of
// sixteen tabs, and signs the user out on request or by force.
import { useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { useClient } from '../shell/services';
import {
  dashboardQueryOptions,
  notificationsPreviewQueryOptions,
  type QueryEnabled,
} from '../shell/sharedQueries';
import { SessionGateContext } from '../shell/sessionGate';
import { useWebAppTexts } from '../shell/texts/useWebAppTexts';
import { ShellTapEngineProvider } from '../earning/ShellTapEngineProvider';
import { createTapEngineStore } from '../earning/tapEngineState';
import { defaultFrameLayers, type FrameLayers } from './frameLayers';
import { FrameStack } from './FrameStack';
import { RedirectingCard, RestoringCard } from './ShellCards';
import { useActiveTab } from './useActiveTab';
import { useSessionLifecycle } from './useSessionLifecycle';

export function MainShell({ layers = defaultFrameLayers }: { layers?: FrameLayers }) {
  // Kept outside React state: only the tap engine and the tap screen render on a press.
  const [tapStore] = useState(createTapEngineStore);
  const { activeTab, setActiveTab, resetTab } = useActiveTab();
  const session = useSessionLifecycle({ tapStore, layers, onSignedOut: resetTab });
  const { dashboard, unreadCount } = useShellQueries(session.enabled);

  let content = null;
  if (session.restoring) content = <RestoringCard restore={session.restore} />;
  else if (!session.user) content = <RedirectingCard />;
  else
    content = (
      <FrameStack
        layers={layers}
        session={{ ...session, user: session.user }}
        activeTab={activeTab}
        setActiveTab={setActiveTab}
        dashboard={dashboard}
        unreadCount={unreadCount}
      />
    );

  // The engine runs from the first render on, as it did when its state was the
  // frame's own, so it sees the user arrive and leave. The frame renders inside
  // it as children, which a press leaves untouched.
  return (
    <SessionGateContext.Provider value={session.enabled}>
      <ShellTapEngineProvider
        store={tapStore}
        user={session.user}
        locked={session.locked}
        setActiveTab={setActiveTab}
        enabled={session.enabled}
      >
        {content}
      </ShellTapEngineProvider>
    </SessionGateContext.Provider>
  );
}

/** The shell's polls; fetched as soon as the shell shows, also behind a lock or update screen. */
function useShellQueries(enabled: QueryEnabled) {
  const client = useClient();
  // The navigation texts load with the shell, before the frame first shows.
  useWebAppTexts();
  const dashboardQuery = useQuery(dashboardQueryOptions(client, enabled));
  const previewQuery = useQuery(notificationsPreviewQueryOptions(client, enabled));
  return { dashboard: dashboardQuery.data ?? null, unreadCount: previewQuery.data?.unreadCount };
}
