// On-demand entry points into the wallet kit. Nothing here imports wagmi; each
// component suspends with no placeholder while its chunk loads.
import { lazy, Suspense, type ReactNode } from 'react';
import type { PaymentDialogProps } from './PaymentDialog';

const LazyWalletProvider = lazy(() => import('./WalletProvider'));
const LazyPaymentDialog = lazy(() => import('./PaymentDialog').then((module) => ({ default: module.PaymentDialog })));
const LazyConnectedWalletCard = lazy(() => import('./ConnectedWalletCard').then((module) => ({ default: module.ConnectedWalletCard })));

export function WalletProvider({ children }: { children?: ReactNode }) {
  return (
    <Suspense fallback={null}>
      <LazyWalletProvider>{children}</LazyWalletProvider>
    </Suspense>
  );
}

export function PaymentDialog(props: PaymentDialogProps) {
  return (
    <Suspense fallback={null}>
      <LazyPaymentDialog {...props} />
    </Suspense>
  );
}

export function ConnectedWalletCard({ disabled = false }: { disabled?: boolean }) {
  return (
    <Suspense fallback={null}>
      <LazyConnectedWalletCard disabled={disabled} />
    </Suspense>
  );
}

/** Ends the wallet connection at sign-out, outside any component. */
export async function disconnectWalletKit(): Promise<void> {
  const { disconnectWallet } = await import('./walletDisconnect');
  await disconnectWallet();
}
