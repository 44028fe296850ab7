// The root of every page: the one query cache, the theme, the shell services and
// the small helpers that run on every document.
import { useState, type ReactNode } from 'react';
import { QueryClientProvider, type QueryClient } from '@tanstack/react-query';
import { createAppQueryClient } from './queryClient';
import { ServicesProvider, type Services } from '../shell/services';
import { ThemeProvider } from '../shell/theme';
import { ConnectionBanner } from '../shell/root/ConnectionBanner';
import { ContextMenuBlocker } from '../shell/root/ContextMenuBlocker';
import { DesktopLinkNavigation } from '../shell/root/DesktopLinkNavigation';
import { MaintenanceBanner } from '../shell/root/MaintenanceBanner';
import { ResumeRefresher } from '../shell/root/ResumeRefresher';
import { SessionKeepAlive } from '../shell/root/SessionKeepAlive';
import { TopStrips } from '../shell/root/TopStrips';
import { UiDocumentDialogs } from './UiDocumentDialogs';

export interface ProvidersProps {
  services: Services;
  /** A cache to use instead of a fresh one (tests). */
  queryClient?: QueryClient;
  children: ReactNode;
}

export function Providers({ services, queryClient, children }: ProvidersProps) {
  const [client] = useState(() => queryClient ?? createAppQueryClient());
  return (
    <ThemeProvider>
      <ServicesProvider services={services}>
        <QueryClientProvider client={client}>
          <DesktopLinkNavigation />
          <ContextMenuBlocker />
          <ResumeRefresher />
          <SessionKeepAlive />
          {children}
          <TopStrips>
            <ConnectionBanner />
            <MaintenanceBanner />
          </TopStrips>
          <UiDocumentDialogs />
        </QueryClientProvider>
      </ServicesProvider>
    </ThemeProvider>
  );
}
