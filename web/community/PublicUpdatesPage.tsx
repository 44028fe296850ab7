// The public /updates page: the feed for visitors, with the way back to the public website and to
// the sign-in page.
import { buildSettings } from '../client/settings';
import { pushAppRoute, useAppRouter } from '../shell';
import { UpdatesPanel } from './UpdatesPanel';

export function PublicUpdatesPage() {
  const router = useAppRouter();
  return (
    <main className="updates-page">
      <nav className="updates-page__links">
        <a href={buildSettings.publicWebsite}>← Back to Ravelbloom</a>
        <a href="/login">Log In</a>
      </nav>
      <UpdatesPanel isAuthenticated={false} onNavigate={() => pushAppRoute(router, '/login')} />
    </main>
  );
}
