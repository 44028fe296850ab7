// The kit's context with the connect dialog beside the children. With `create`
// it also restores a connection kept in the kit's storage and starts EIP-6963
// discovery; that happens for the first provider of a page only.
import type { ReactNode } from 'react';
import { cookieToInitialState, Hydrate, WagmiContext, type Config } from 'wagmi';
import { ConnectDialog } from './ConnectDialog';
import { useConnectDialogRequest } from './connectDialogStore';

function ConnectDialogHost() {
  const request = useConnectDialogRequest();
  return request ? <ConnectDialog /> : null;
}

export function WalletKitContext({ config, create, children }: { config: Config; create: boolean; children?: ReactNode }) {
  const content = (
    <WagmiContext.Provider value={config}>
      {children}
      <ConnectDialogHost />
    </WagmiContext.Provider>
  );
  if (!create) return content;
  const initialState = cookieToInitialState(config, typeof document === 'undefined' ? '' : document.cookie);
  return (
    <Hydrate config={config} initialState={initialState} reconnectOnMount>
      {content}
    </Hydrate>
  );
}

