import { useEffect, useState } from 'react';
import { HostOperation, invokeHost, isHostMode } from '../../client/hostBridge';

export type UpdatePlatform = 'web' | 'desktop';

export const VERSION_READ_ERROR = 'Could not read the installed Windows version.';

interface InstalledVersion {
  platform: UpdatePlatform;
  installedVersion: string | null;
  versionError: string | null;
}

/** Asks the host once for the program's version; a plain browser has none. */
export function useInstalledVersion(): InstalledVersion {
  const [platform] = useState<UpdatePlatform>(() => (isHostMode() ? 'desktop' : 'web'));
  const [installedVersion, setInstalledVersion] = useState<string | null>(null);
  const [versionError, setVersionError] = useState<string | null>(null);

  useEffect(() => {
    if (platform !== 'desktop') return undefined;
    let mounted = true;
    invokeHost<unknown>(HostOperation.appVersion).then(
      (answer) => {
        if (!mounted) return;
        if (typeof answer === 'string') setInstalledVersion(answer);
        else fail(new Error('The host answered without a version text.'));
      },
      (error: unknown) => {
        if (mounted) fail(error);
      },
    );
    function fail(error: unknown) {
      console.warn('Could not read desktop version:', error);
      setVersionError(VERSION_READ_ERROR);
    }
    return () => {
      mounted = false;
    };
  }, [platform]);

  return { platform, installedVersion, versionError };
}
