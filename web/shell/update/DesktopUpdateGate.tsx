import { useCallback, useMemo, useState, type ReactNode } from 'react';
import { useQuery } from '@tanstack/react-query';
import { useServices } from '../services';
import { openUpdateLink } from './openUpdateLink';
import { desktopUpdateQueryOptions, readUpdateSettings } from './updateSettings';
import { GateMessageScreen } from '../GateMessageScreen';
import { UpdateBlockingScreen, UpdateErrorScreen, UpdateToast } from './UpdateScreens';
import { useInstalledVersion } from './useInstalledVersion';
import { useUpdateToast } from './useUpdateToast';
import { updateDecision } from './version';

const CHECK_FAILED = 'Could not check the latest Windows version.';

/**
 * Inside the desktop host, compares the installed version with the one the
 * service publishes: a newer major or minor blocks, a newer patch shows a short
 * notice. In a plain browser it passes its children through and fetches nothing.
 */
export function DesktopUpdateGate({ children }: { children?: ReactNode }) {
  const { client } = useServices();
  const { platform, installedVersion, versionError } = useInstalledVersion();
  const desktop = platform === 'desktop';
  const query = useQuery(desktopUpdateQueryOptions(client, desktop && installedVersion !== null));
  const settings = useMemo(() => readUpdateSettings(query.data ?? {}), [query.data]);
  const decision = updateDecision(installedVersion, query.data ? settings.latestVersion : null);
  const toastVisible = useUpdateToast(decision, settings.latestVersion);
  const [linkError, setLinkError] = useState<string | null>(null);

  const openLink = useCallback(async () => {
    setLinkError(null);
    setLinkError(await openUpdateLink(settings.updateUrl));
  }, [settings.updateUrl]);

  if (!desktop) return <>{children}</>;
  const ready = versionError !== null || (installedVersion !== null && (query.isSuccess || query.isError));
  if (!ready) return <GateMessageScreen text="Loading Ravelbloom..." />;
  if (versionError !== null || query.isError) return <UpdateErrorScreen message={versionError ?? CHECK_FAILED} />;
  if (decision === 'force')
    return (
      <UpdateBlockingScreen
        settings={settings}
        installedVersion={installedVersion ?? ''}
        linkError={linkError}
        onOpenLink={openLink}
      />
    );
  return (
    <>
      {children}
      {toastVisible && decision === 'soft' ? (
        <UpdateToast message={settings.toastMessage} linkError={linkError} onOpenLink={openLink} />
      ) : null}
    </>
  );
}
