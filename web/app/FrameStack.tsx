// The layers around the signed-in frame, from outside in: wallet connection,
// update gate, frozen flag, app lock; then the frame with the active tab.
import { useCallback } from 'react';
import type { Dashboard } from '../client';
import { AccountFrozenContext, isFrozenUser } from '../shell/frozen';
import type { TabKey } from '../shell/navigation';
import { useTheme } from '../shell/theme';
import type { FrameLayers } from './frameLayers';
import type { SignedInUser } from './sessionFlows';
import { unreadBadgeText } from './sessionRules';
import { SignedInFrame } from './SignedInFrame';
import { TabScreenSlot } from './TabScreenSlot';
import { tabScreens } from './tabScreens';

export interface FrameStackProps {
  layers: FrameLayers;
  session: {
    user: SignedInUser;
    locked: boolean;
    setUser(user: SignedInUser): void;
    setLocked(locked: boolean): void;
    signOut(): void;
  };
  activeTab: TabKey;
  setActiveTab(key: TabKey): void;
  dashboard: Dashboard | null;
  unreadCount: number | undefined;
}

export function FrameStack({ layers, session, activeTab, setActiveTab, dashboard, unreadCount }: FrameStackProps) {
  const { setTheme } = useTheme();
  const { user, locked, setUser, setLocked, signOut } = session;
  const onLockStateChange = useCallback((next: boolean) => setLocked(next), [setLocked]);
  const { WalletLayer, UpdateGate, AppLock } = layers;
  const frozen = isFrozenUser(user);
  const userId = user.id ?? '';
  const renderTab = () => (
    <TabScreenSlot key={activeTab}>
      {tabScreens[activeTab]?.({ tab: activeTab, dashboard, user, locked, setActiveTab, setTheme, onUserUpdated: setUser }) ?? null}
    </TabScreenSlot>
  );
  return (
    <WalletLayer>
      <UpdateGate>
        <AccountFrozenContext.Provider value={frozen}>
          <AppLock key={userId} userId={userId} onLogout={signOut} onLockStateChange={onLockStateChange}>
            <SignedInFrame
              activeTab={activeTab}
              setActiveTab={setActiveTab}
              user={user}
              dashboard={dashboard}
              unreadBadge={unreadBadgeText(unreadCount)}
              frozen={frozen}
              onLogout={signOut}
              renderTab={renderTab}
            />
          </AppLock>
        </AccountFrozenContext.Provider>
      </UpdateGate>
    </WalletLayer>
  );
}
