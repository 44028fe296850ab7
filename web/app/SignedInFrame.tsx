// The frame itself: sidebar, header, frozen banner, the narrow-window tab strip,
// the page header and the active tab's screen.
import { useCallback, type MouseEvent, type ReactNode } from 'react';
import type { Dashboard } from '../client';
import { FrozenAccountBanner } from '../shell/frozen';
import { navItem, type TabKey } from '../shell/navigation';
import { useWebAppTexts } from '../shell/texts/useWebAppTexts';
import { useWebScreenTexts } from '../shell/texts/useWebScreenTexts';
import { shellTexts } from '../shell/texts/screens/shellTexts';
import { PageHeader } from '../shell/widgets/PageHeader';
import { Header } from './Header';
import type { SignedInUser } from './sessionFlows';
import { headerName } from './sessionRules';
import { NavStrip, Sidebar } from './Sidebar';

const CONTENT_ID = 'main-content';

/**
 * The first stop of the keyboard: past the sidebar's seventeen buttons and the header to the content.
 * It moves focus itself instead of following its hash, which names the active tab here.
 */
function SkipLink() {
  const skip = (event: MouseEvent) => {
    event.preventDefault();
    document.getElementById(CONTENT_ID)?.focus();
  };
  return (
    <a className="skip-link" href={`#${CONTENT_ID}`} onClick={skip}>
      Skip to content
    </a>
  );
}

export interface SignedInFrameProps {
  activeTab: TabKey;
  setActiveTab(key: TabKey): void;
  user: SignedInUser;
  dashboard: Dashboard | null;
  unreadBadge: string | null;
  frozen: boolean;
  onLogout(): void;
  renderTab(): ReactNode;
}

export function SignedInFrame({ activeTab, setActiveTab, user, dashboard, unreadBadge, frozen, onLogout, renderTab }: SignedInFrameProps) {
  const { t } = useWebAppTexts();
  const { cmsText } = useWebScreenTexts(shellTexts);
  // Stable callbacks, so the memoised sidebar, strip and header skip the frame's
  // re-renders (a polled answer, a refreshed dashboard) that change nothing they show.
  const labelOf = useCallback((key: TabKey) => t(`web.nav.${key}`, navItem(key).label), [t]);
  const openNotifications = useCallback(() => setActiveTab('notifications'), [setActiveTab]);
  const active = navItem(activeTab);
  const subtitle = active.subtitleKey ? t(active.subtitleKey, active.subtitle) : active.subtitle;
  const activePackage = dashboard?.premium?.activePackage ?? null;
  const name = headerName(dashboard?.profile?.nickname, user);
  return (
    <div className="shell">
      <SkipLink />
      <Sidebar activeTab={activeTab} labelOf={labelOf} onSelect={setActiveTab} activePackage={activePackage} cmsText={cmsText} />
      <div className="shell__main">
        <Header name={name} unreadBadge={unreadBadge} cmsText={cmsText} onOpenNotifications={openNotifications} onLogout={onLogout} />
        {frozen && <FrozenAccountBanner />}
        <main id={CONTENT_ID} className="shell__content" tabIndex={-1}>
          <NavStrip activeTab={activeTab} labelOf={labelOf} onSelect={setActiveTab} />
          {activeTab !== 'updates' && <PageHeader icon={active.icon} title={labelOf(activeTab)} subtitle={subtitle} />}
          <div className="shell__tab" data-active-tab={activeTab}>
            {renderTab()}
          </div>
        </main>
      </div>
    </div>
  );
}
