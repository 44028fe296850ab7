// The centred cards the main page shows before the signed-in frame exists.
import { useWebScreenTexts } from '../shell/texts/useWebScreenTexts';
import { shellTexts } from '../shell/texts/screens/shellTexts';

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

export function RestoringCard() {
  const { cmsText } = useWebScreenTexts(shellTexts);
  return <CenteredCard title={cmsText('web.shell.loading')} text={cmsText('web.shell.please_wait')} />;
}

export function RedirectingCard() {
  const { cmsText } = useWebScreenTexts(shellTexts);
  return <CenteredCard title={cmsText('web.shell.login')} text={cmsText('web.shell.redirecting_to_login')} />;
}
