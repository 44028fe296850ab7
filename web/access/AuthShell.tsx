import type { ReactNode } from 'react';
import { AuthFrame } from './AuthFrame';

export interface AuthShellProps {
  title: string;
  subtitle: ReactNode;
  children?: ReactNode;
}

/** The frame of the registration, verification and recovery pages. */
export function AuthShell({ title, subtitle, children }: AuthShellProps) {
  return (
    <AuthFrame
      headline="Tap. Earn. Achieve."
      paragraph="Access your rewards account, complete tasks, earn points, use packages, boosts, referrals, and withdrawals."
      title={title}
      subtitle={subtitle}
    >
      {children}
    </AuthFrame>
  );
}
