import { memo } from 'react';
import { Bell, LogOut, Moon, Sun } from 'lucide-react';
import { useTheme } from '../shell/theme';

/** The bell's name carries the badge's count, so a screen reader hears what the badge shows. */
export function bellName(label: string, unreadBadge: string | null): string {
  return unreadBadge ? `${label}, ${unreadBadge} unread` : label;
}

/** Memoised: the frame re-renders on every polled answer; the header only when its own props change. */
export const Header = memo(function Header({
  name,
  unreadBadge,
  cmsText,
  onOpenNotifications,
  onLogout,
}: {
  name: string;
  unreadBadge: string | null;
  cmsText(key: string): string;
  onOpenNotifications(): void;
  onLogout(): void;
}) {
  const { resolvedTheme, setTheme } = useTheme();
  return (
    <header className="shell-header">
      <div className="shell-header__greeting">
        <p className="muted-label">{cmsText('web.shell.welcome_back')}</p>
        <p className="shell-header__name">{name}</p>
      </div>
      <div className="shell-header__actions">
        <button type="button" className="icon-button" aria-label={bellName(cmsText('web.shell.notifications'), unreadBadge)} onClick={onOpenNotifications}>
          <Bell size={18} aria-hidden />
          {unreadBadge && (
            <span className="badge" data-testid="unread-badge">
              {unreadBadge}
            </span>
          )}
        </button>
        <button
          type="button"
          className="icon-button"
          aria-label={cmsText('web.shell.toggle_theme')}
          onClick={() => setTheme(resolvedTheme === 'dark' ? 'light' : 'dark')}
        >
          {resolvedTheme === 'dark' ? <Sun size={18} aria-hidden /> : <Moon size={18} aria-hidden />}
        </button>
        <button type="button" className="icon-button" aria-label={cmsText('web.shell.logout')} onClick={onLogout}>
          <LogOut size={18} aria-hidden />
        </button>
      </div>
    </header>
  );
});
