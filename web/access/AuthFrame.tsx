// The two-panel frame of the account pages: a brand panel on wide screens and
// the card with the page's own content.
import type { ReactNode } from 'react';
import { Coins, Target, Zap, type LucideIcon } from 'lucide-react';
import { buildSettings } from '../client/settings';
import './access.css';

const FEATURES: { icon: LucideIcon; title: string; line: string }[] = [
  { icon: Zap, title: 'Tap', line: 'Collect points' },
  { icon: Coins, title: 'Earn', line: 'Daily points' },
  { icon: Target, title: 'Grow', line: 'Complete tasks' },
];

function BrandPanel({ headline, paragraph }: { headline: string; paragraph: string }) {
  return (
    <aside className="auth-brand" aria-label="Ravelbloom">
      <a className="auth-brand-link" href={buildSettings.publicWebsite}>
        <img src="/logo.png" width={86} height={86} alt="Ravelbloom" />
        <span className="auth-brand-name">Ravelbloom</span>
      </a>
      <h2 className="auth-headline">{headline}</h2>
      <p className="auth-paragraph">{paragraph}</p>
      <ul className="auth-features">
        {FEATURES.map(({ icon: Icon, title, line }) => (
          <li key={title} className="auth-feature">
            <Icon aria-hidden="true" size={22} />
            <strong>{title}</strong>
            <span>{line}</span>
          </li>
        ))}
      </ul>
    </aside>
  );
}

export interface AuthFrameProps {
  headline: string;
  paragraph: string;
  title: string;
  subtitle: ReactNode;
  children?: ReactNode;
}

export function AuthFrame({ headline, paragraph, title, subtitle, children }: AuthFrameProps) {
  return (
    <div className="auth-page">
      <BrandPanel headline={headline} paragraph={paragraph} />
      <main className="auth-card-area">
        <section className="auth-card">
          <a className="auth-home" href={buildSettings.publicWebsite}>
            ← Home
          </a>
          <a className="auth-narrow-brand" href={buildSettings.publicWebsite}>
            Ravelbloom
          </a>
          <h1 className="auth-title">{title}</h1>
          <p className="auth-subtitle">{subtitle}</p>
          {children}
        </section>
      </main>
    </div>
  );
}
