// Where the active tab's screen goes. Screens load on demand: a short loading
// line while the code arrives, and a message with a way out if it cannot.
import { Component, Suspense, type ReactNode } from 'react';
import { useWebScreenTexts } from '../shell/texts/useWebScreenTexts';
import { shellTexts } from '../shell/texts/screens/shellTexts';

export const SCREEN_LOAD_FAILED = 'This screen could not be loaded.';
export const RELOAD = 'Reload';

function ScreenLoading() {
  const { cmsText } = useWebScreenTexts(shellTexts);
  return (
    <p className="muted-text" role="status">
      {cmsText('web.shell.loading')}
    </p>
  );
}

function ScreenLoadFailed({ onReload }: { onReload(): void }) {
  return (
    <div className="error-notice" role="alert">
      {SCREEN_LOAD_FAILED}{' '}
      <button type="button" className="button button--secondary" onClick={onReload}>
        {RELOAD}
      </button>
    </div>
  );
}

interface BoundaryProps {
  children: ReactNode;
  onReload(): void;
}

class ScreenLoadBoundary extends Component<BoundaryProps, { failed: boolean }> {
  state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  render() {
    return this.state.failed ? <ScreenLoadFailed onReload={this.props.onReload} /> : this.props.children;
  }
}

const reloadDocument = () => window.location.reload();

/**
 * The caller keys it by tab: the previous tab's screen leaves at once (a
 * boundary that suspends again would only hide it), and a failure does not
 * stick to the next tab.
 */
export function TabScreenSlot({ children, onReload = reloadDocument }: { children: ReactNode; onReload?(): void }) {
  return (
    <ScreenLoadBoundary onReload={onReload}>
      <Suspense fallback={<ScreenLoading />}>{children}</Suspense>
    </ScreenLoadBoundary>
  );
}
