// The centred cards the main page shows before the signed-in frame exists.
import { ApiError, isNetworkFailure } from '../client/ApiError';
import { failureText } from '../shell/errors/failureText';
import { CONNECTION_LOST_TEXT } from '../shell/root/ConnectionBanner';
import { useWebScreenTexts } from '../shell/texts/useWebScreenTexts';
import { shellTexts } from '../shell/texts/screens/shellTexts';
import type { RestoreState } from './useSessionRestore';

export function CenteredCard({ title, text }: { title: string; text: string }) {
  return (
    <main className="shell-center">
      <div className="card shell-center__card" role="status">
        <img className="shell-center__logo" src="/logo.png" width={48} height={48} alt="" />
        <h1 className="shell-center__title">{title}</h1>
        <p className="muted-text">{text}</p>
      </div>
    </main>
  );
}

/** What the restoring card says about a restore that failed but may still succeed. */
export function restoreProblemText(problem: unknown): string {
  if (isNetworkFailure(problem) || (problem instanceof ApiError && problem.status === 408)) return CONNECTION_LOST_TEXT;
  return failureText(problem);
}

export function RestoringCard({ restore }: { restore?: RestoreState }) {
  const { cmsText } = useWebScreenTexts(shellTexts);
  const title = cmsText('web.shell.loading');
  if (!restore?.problem) return <CenteredCard title={title} text={cmsText('web.shell.please_wait')} />;
  // The stored session is kept; the card says why it waits and lets the user ask again now.
  return (
    <main className="shell-center">
      <div className="card shell-center__card shell-center__card--problem">
        <img className="shell-center__logo" src="/logo.png" width={48} height={48} alt="" />
        <h1 className="shell-center__title">{title}</h1>
        <p className="shell-center__problem" role="status">
          {restoreProblemText(restore.problem)}
        </p>
        {/* Never disabled while an attempt runs: a keyboard user's focus stays on it (a second press is ignored). */}
        <button type="button" className="button button--primary" onClick={restore.retryNow}>
          Try again
        </button>
      </div>
    </main>
  );
}

export function RedirectingCard() {
  const { cmsText } = useWebScreenTexts(shellTexts);
  return <CenteredCard title={cmsText('web.shell.login')} text={cmsText('web.shell.redirecting_to_login')} />;
}
