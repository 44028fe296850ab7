// The root of every page: the one query cache, the theme, the shell services and
// the small helpers that run on every document.
import { useState, type ReactNode } from 'react';
import { QueryClientProvider, type QueryClient } from '@tanstack/react-query';
import { createAppQueryClient } from './queryClient';
import { ShellServicesProvider, type ShellServices } from './services';
import { ThemeProvider } from './theme';
import { ContextMenuBlocker } from './root/ContextMenuBlocker';
import { DesktopLinkNavigation } from './root/DesktopLinkNavigation';
import { MaintenanceBanner } from './root/MaintenanceBanner';
import { ResumeRefresher } from './root/ResumeRefresher';
import { SessionKeepAlive } from './root/SessionKeepAlive';

export interface ProvidersProps {
  services: ShellServices;
  /** A cache to use instead of a fresh one (tests). */
  queryClient?: QueryClient;
  children: ReactNode;
}

export function Providers({ services, queryClient, children }: ProvidersProps) {
  const [client] = useState(() => queryClient ?? createAppQueryClient());
  return (
    <ThemeProvider>
      <ShellServicesProvider services={services}>
        <QueryClientProvider client={client}>
          <DesktopLinkNavigation />
          <ContextMenuBlocker />
          <ResumeRefresher />
          <SessionKeepAlive />
          {children}
          <MaintenanceBanner />
        </QueryClientProvider>
      </ShellServicesProvider>
    </ThemeProvider>
  );
}
