import { memo, useEffect, useRef } from 'react';
import type { PackageRecord } from '../client';
import { NAV_ITEMS, type TabKey } from '../shell/navigation';

export interface NavProps {
  activeTab: TabKey;
  labelOf(key: TabKey): string;
  onSelect(key: TabKey): void;
}

type ActivePackageSummary = Pick<PackageRecord, 'nameSnapshot' | 'amountUsdtSnapshot' | 'interestPercentSnapshot'>;

/**
 * The brand button's name begins with the words it shows, so speech input ("click Ravelbloom")
 * finds it, and ends with what it does.
 */
export function brandButtonName(brand: string, line: string, action: string): string {
  return `${brand} ${line}: ${action}`;
}

// The sidebar and the strip draw sixteen buttons with icons each; they are
// memoised so frame re-renders that change none of their props skip them.
export const Sidebar = memo(function Sidebar({
  activeTab,
  labelOf,
  onSelect,
  activePackage,
  cmsText,
}: NavProps & {
  activePackage: ActivePackageSummary | null;
  cmsText(key: string, values?: Record<string, string>): string;
}) {
  const brand = cmsText('web.shell.ravelbloom');
  const line = cmsText('web.shell.tap_to_earn');
  return (
    <aside className="sidebar">
      <button
        type="button"
        className="sidebar__brand"
        aria-label={brandButtonName(brand, line, cmsText('web.shell.go_to_ravelbloom_dashboard'))}
        onClick={() => onSelect('dashboard')}
      >
        <img src="/logo.png" width={48} height={48} alt={brand} />
        <span>
          <span className="sidebar__brand-name">{brand}</span>{' '}
          <span className="sidebar__brand-line">{line}</span>
        </span>
      </button>
      <nav className="sidebar__nav" aria-label="Main">
        {NAV_ITEMS.map(({ key, icon: Icon, spacerBefore }) => (
          <button
            key={key}
            type="button"
            className={[
              'nav-button',
              key === activeTab ? 'nav-button--active' : '',
              spacerBefore ? 'nav-button--spaced' : '',
            ].join(' ')}
            aria-current={key === activeTab ? 'page' : undefined}
            data-tab={key}
            onClick={() => onSelect(key)}
          >
            <Icon size={18} aria-hidden />
            <span>{labelOf(key)}</span>
          </button>
        ))}
      </nav>
      <div className="sidebar__package">
        <p className="sidebar__package-title">{cmsText('web.shell.active_package')}</p>
        <p className="sidebar__package-text">
          {activePackage
            ? cmsText('web.shell.value1_value2_usdt_value3_reward', {
                value1: activePackage.nameSnapshot ?? '',
                value2: activePackage.amountUsdtSnapshot ?? '',
                value3: activePackage.interestPercentSnapshot ?? '',
              })
            : cmsText('web.shell.no_active_premium_package')}
        </p>
      </div>
    </aside>
  );
});

/** The horizontally scrolling tab strip of narrow windows. */
export const NavStrip = memo(function NavStrip({ activeTab, labelOf, onSelect }: NavProps) {
  const strip = useRef<HTMLElement>(null);
  // Keep the active tab in view when it lies beyond the strip's visible part.
  useEffect(() => {
    const active = strip.current?.querySelector<HTMLElement>('[aria-current="page"]');
    if (active && typeof active.scrollIntoView === 'function') active.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  }, [activeTab]);
  return (
    <nav ref={strip} className="nav-strip" aria-label="Sections">
      {NAV_ITEMS.map(({ key, icon: Icon }) => (
        <button
          key={key}
          type="button"
          className={key === activeTab ? 'nav-strip__button nav-strip__button--active' : 'nav-strip__button'}
          aria-current={key === activeTab ? 'page' : undefined}
          data-tab={key}
          onClick={() => onSelect(key)}
        >
          <Icon size={16} aria-hidden />
          <span>{labelOf(key)}</span>
        </button>
      ))}
    </nav>
  );
});
