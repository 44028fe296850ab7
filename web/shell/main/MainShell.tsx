// The signed-in frame of route "/": restores the session, polls it, shows one of
// sixteen tabs, and signs the user out on request or by force.
import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { useShellServices } from '../services';
import { useTheme } from '../theme';
import { AccountFrozenContext, FrozenAccountBanner, isFrozenUser } from '../frozen';
import { PageHeader } from '../widgets/PageHeader';
import { useWebAppTexts } from '../texts/useWebAppTexts';
import { useWebScreenTexts } from '../texts/useWebScreenTexts';
import { defaultFrameLayers, type FrameLayers } from './frameLayers';
import { Header } from './Header';
import { navItem, type TabKey } from './navigation';
import { ACTIVE_TAB_STORAGE_KEY, initialTab, readStoredTab } from './routing';
import { forceSignOut, restoreSession, signOut, userOf, type SignedInUser } from './sessionFlows';
import { headerName, shouldForceSignOut, unreadBadgeText } from './sessionRules';
import {
  dashboardQueryOptions,
  notificationsPreviewQueryOptions,
  preferencesQueryOptions,
  sessionStatusQueryOptions,
  type JsonRecord,
} from './shellQueries';
import { RedirectingCard, RestoringCard } from './ShellCards';
import { NavStrip, Sidebar, type ActivePackageSummary } from './Sidebar';
import { tabScreens } from './tabScreens';
import { createTapEngineStore } from './tapEngineState';
import { ShellTapEngineProvider } from '../../earning/ShellTapEngineProvider';

function record(value: unknown): JsonRecord | null {
  return value && typeof value === 'object' && !Array.isArray(value) ? (value as JsonRecord) : null;
}

export function MainShell({ layers = defaultFrameLayers }: { layers?: FrameLayers }) {
  const services = useShellServices();
  const queryClient = useQueryClient();
  const { setTheme } = useTheme();
  const [restoring, setRestoring] = useState(true);
  const [user, setUser] = useState<SignedInUser | null>(null);
  const [locked, setLocked] = useState(true);
  const [activeTab, setActiveTabState] = useState<TabKey>(() => initialTab(window.location.hash, readStoredTab()));
  // Kept outside React state: only the tap engine and the tap screen render on a press.
  const [tapStore] = useState(createTapEngineStore);
  const dispatchTap = tapStore.dispatch;

  useEffect(() => {
    let alive = true;
    void restoreSession({ ...services, hash: window.location.hash }).then((result) => {
      if (!alive) return;
      if (result.user) {
        setUser(result.user);
      } else {
        setUser(null);
        setLocked(true);
        services.replaceRoute(result.route);
      }
      setRestoring(false);
    });
    return () => {
      alive = false;
    };
    // The restore runs once per mount, with the services of that mount.
  }, []);

  // Set the moment a sign-out resets the shell. Emptying the cache re-renders the
  // queries before React has applied the reset state, and they must not fetch again.
  // The check is made when a fetch would start, so a render left over from before
  // the reset cannot start one either.
  const sessionEnded = useRef(false);
  const signedIn = user !== null && !sessionEnded.current;
  const sessionLive = useCallback(() => !sessionEnded.current, []);
  const enabled = signedIn ? sessionLive : false;
  const { client } = services;
  // Fetched as soon as the shell shows, also while a lock or update screen covers the frame.
  const { t } = useWebAppTexts();
  const dashboardQuery = useQuery(dashboardQueryOptions(client, enabled));
  const sessionQuery = useQuery(sessionStatusQueryOptions(client, enabled));
  const previewQuery = useQuery(notificationsPreviewQueryOptions(client, enabled));
  useQuery(preferencesQueryOptions(client, enabled));

  const setActiveTab = useCallback((key: TabKey) => {
    setActiveTabState(key);
    try {
      window.localStorage.setItem(ACTIVE_TAB_STORAGE_KEY, key);
    } catch {
      // The tab still switches; it just won't be remembered.
    }
    window.history.replaceState(window.history.state, '', `${window.location.pathname}${window.location.search}#${key}`);
  }, []);

  // A polled answer with a user replaces the shell's record; a frozen account
  // loses its open tap session and unsent taps.
  useEffect(() => {
    const polled = userOf(sessionQuery.data);
    if (!polled) return;
    setUser(polled);
    if (isFrozenUser(polled)) dispatchTap({ type: 'drop-session' });
  }, [sessionQuery.data, sessionQuery.dataUpdatedAt]);

  const signedInRef = useRef(signedIn);
  signedInRef.current = signedIn;
  useEffect(() => {
    if (!signedInRef.current || !shouldForceSignOut(sessionQuery.error)) return;
    forceSignOut({
      tokenStore: services.tokenStore,
      unlockTokenStore: services.unlockTokenStore,
      queryClient,
      resetShell: () => {
        sessionEnded.current = true;
        setUser(null);
        setLocked(true);
        dispatchTap({ type: 'force-reset' });
      },
      replaceRoute: services.replaceRoute,
    });
  }, [sessionQuery.error, sessionQuery.errorUpdatedAt, services, queryClient]);

  const runSignOut = useCallback(() => {
    void signOut({
      client: services.client,
      tokenStore: services.tokenStore,
      unlockTokenStore: services.unlockTokenStore,
      queryClient,
      disconnectWallet: layers.disconnectWallet,
      resetShell: () => {
        sessionEnded.current = true;
        setUser(null);
        setLocked(true);
        dispatchTap({ type: 'sign-out' });
        setActiveTabState('dashboard');
      },
      replaceRoute: services.replaceRoute,
    });
  }, [services, queryClient, layers]);

  const onLockStateChange = useCallback((next: boolean) => setLocked(next), []);

  let content: ReactNode;
  if (restoring) content = <RestoringCard />;
  else if (!user) content = <RedirectingCard />;
  else {
    const dashboard = record(dashboardQuery.data);
    const unreadCount = record(previewQuery.data)?.unreadCount;
    const { WalletLayer, UpdateGate, AppLock } = layers;
    const frozen = isFrozenUser(user);
    content = (
      <WalletLayer>
        <UpdateGate>
          <AccountFrozenContext.Provider value={frozen}>
            <AppLock key={String(user.id ?? '')} userId={String(user.id ?? '')} onLogout={runSignOut} onLockStateChange={onLockStateChange}>
              <SignedInFrame
                activeTab={activeTab}
                setActiveTab={setActiveTab}
                user={user}
                dashboard={dashboard}
                unreadBadge={unreadBadgeText(unreadCount)}
                frozen={frozen}
                onLogout={runSignOut}
                t={t}
                renderTab={() =>
                  tabScreens[activeTab]?.({
                    tab: activeTab,
                    dashboard,
                    user,
                    locked,
                    setActiveTab,
                    setTheme,
                    onUserUpdated: (next) => setUser(next),
                  }) ?? null
                }
              />
            </AppLock>
          </AccountFrozenContext.Provider>
        </UpdateGate>
      </WalletLayer>
    );
  }

  // The engine runs from the first render on, as it did when its state was the
  // frame's own, so it sees the user arrive and leave. The frame renders inside
  // it as children, which a press leaves untouched.
  return (
    <ShellTapEngineProvider store={tapStore} user={user} locked={locked} setActiveTab={setActiveTab} enabled={enabled}>
      {content}
    </ShellTapEngineProvider>
  );
}

function SignedInFrame({
  activeTab,
  setActiveTab,
  user,
  dashboard,
  unreadBadge,
  frozen,
  onLogout,
  t,
  renderTab,
}: {
  activeTab: TabKey;
  setActiveTab(key: TabKey): void;
  user: SignedInUser;
  dashboard: JsonRecord | null;
  unreadBadge: string | null;
  frozen: boolean;
  onLogout(): void;
  t(key: string, fallback?: string): string;
  renderTab(): ReactNode;
}) {
  const { cmsText } = useWebScreenTexts('shell');
  // Stable callbacks, so the memoised sidebar, strip and header skip the frame's
  // re-renders (a polled answer, a refreshed dashboard) that change nothing they show.
  const labelOf = useCallback((key: TabKey) => t(`web.nav.${key}`, navItem(key).label), [t]);
  const openNotifications = useCallback(() => setActiveTab('notifications'), [setActiveTab]);
  const active = navItem(activeTab);
  const subtitle = active.subtitleKey ? t(active.subtitleKey, active.subtitle) : active.subtitle;
  const premium = record(dashboard?.premium);
  const activePackage = record(premium?.activePackage) as ActivePackageSummary | null;
  const name = headerName(record(dashboard?.profile)?.nickname, user);
  return (
    <div className="shell">
      <Sidebar
        activeTab={activeTab}
        labelOf={labelOf}
        onSelect={setActiveTab}
        activePackage={activePackage}
        cmsText={cmsText}
      />
      <div className="shell__main">
        <Header
          name={name}
          unreadBadge={unreadBadge}
          cmsText={cmsText}
          onOpenNotifications={openNotifications}
          onLogout={onLogout}
        />
        {frozen && <FrozenAccountBanner />}
        <div className="shell__content">
          <NavStrip activeTab={activeTab} labelOf={labelOf} onSelect={setActiveTab} />
          {activeTab !== 'updates' && <PageHeader icon={active.icon} title={labelOf(activeTab)} subtitle={subtitle} />}
          <div className="shell__tab" data-active-tab={activeTab}>
            {renderTab()}
          </div>
        </div>
      </div>
    </div>
  );
}

