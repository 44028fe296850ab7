import type { ReactNode } from 'react';

export type AuthMessageType = 'success' | 'error' | string;

/** A rounded message box: "success" in the primary colour, anything else as an error. */
export function AuthMessage({ type, children }: { type: AuthMessageType; children?: ReactNode }) {
  const success = type === 'success';
  return (
    <div className={success ? 'auth-message auth-message-success' : 'auth-message auth-message-error'} role={success ? 'status' : 'alert'}>
      {children}
    </div>
  );
}
