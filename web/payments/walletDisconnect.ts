// Sign-out's end of the wallet connection, as a chunk of its own. It names the
// one action it needs: a dynamic import of 'wagmi/actions' as a whole would
// bring every action (and most of viem) into the build.
import { disconnect } from 'wagmi/actions';
import { walletKitConfig } from './walletConfig';

export function disconnectWallet(): Promise<void> {
  return disconnect(walletKitConfig);
}
