// The wallet kit around the signed-in frame. Loaded as its own chunk; the kit
// is set up once per page, on the provider's first render, and shares the app's
// query cache (the QueryClientProvider sits outside).
import { useEffect, useState, type ReactNode } from 'react';
import { walletKitConfig } from './walletConfig';
import { WalletKitContext } from './WalletKitContext';

// Set once the first provider of the page has committed; later providers
// (a re-mounted frame) reuse the kit as it is.
let walletKitCreated = false;

export function WalletProvider({ children }: { children?: ReactNode }) {
  const [create] = useState(() => !walletKitCreated);
  useEffect(() => {
    walletKitCreated = true;
  }, []);
  return (
    <WalletKitContext config={walletKitConfig} create={create}>
      {children}
    </WalletKitContext>
  );
}

export default WalletProvider;
